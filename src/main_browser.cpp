// Crush and Shatter in the browser: the program's entry in the WebAssembly build. A page must
// never wait, so the page's animation frames drive the run, one step each: the setup dialog,
// then one main-loop pass per frame. When the run has ended the runtime exits with its status
// (1 after a normal run, 0 after Cancel or a failed start), which tells the page.
#include "app/startup.h"

#include <emscripten.h>

namespace {

Program* program = nullptr;
ProgramRun run;

void animationFrame() {
    stepRun(run, *program, realPlatform);
    if (run.phase == RunPhase::Ended) {
        emscripten_cancel_main_loop();
        emscripten_force_exit(run.exitStatus);
    }
}

} // namespace

int main() {
    static Program theProgram;
    program = &theProgram;
    // 0 frames a second: one step per animation frame of the page.
    emscripten_set_main_loop(animationFrame, 0, true);
}
