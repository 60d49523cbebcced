// Compares a screenshot of the room in the browser with the room as the headless program shows
// it in a window of the shot's size, the same story played in direct mode:
//   entered X Y   the room after the trainer's N, at rest, the pointer at window point (X, Y);
//   walked X Y    the same after a click at (X, Y) on the floor, once the actor stands again
//                 and the view has stopped following him.
// Usage: room-check SHOT.png entered|walked X Y, run beside both archives. Exit 0 when the shot
// shows exactly that frame.
#include "support/story_player.h"
#include "xwd_image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const bool walked = argc == 5 && std::strcmp(argv[2], "walked") == 0;
    if (argc != 5 || (!walked && std::strcmp(argv[2], "entered") != 0)) {
        std::fputs("usage: room-check SHOT.png entered|walked X Y\n", stderr);
        return 2;
    }
    XwdImage shot;
    std::string error;
    if (!readPngShot(argv[1], shot, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const int32_t x = std::atoi(argv[3]);
    const int32_t y = std::atoi(argv[4]);

    HeadlessProgram run;
    run.platform.dialogMode = {shot.width, shot.height};
    if (!run.start() || !skipBootSequence(run) || !leaveCracktro(run) ||
        !answerTrainer(run, false)) {
        std::fputs("room-check: the headless program did not reach the room\n", stderr);
        return 1;
    }
    run.platform.messages.push_back({MessageType::MouseMove, 0, x, y});
    if (walked) {
        run.platform.click(x, y);
    }
    run.drain();
    if (!roomAtRest(run)) {
        std::fputs("room-check: the room did not come to rest\n", stderr);
        return 1;
    }

    long differences = 0;
    for (size_t i = 0; i < shot.channels.size(); ++i) {
        differences += shot.channels[i] != (run.platform.lastPresented[i] & 0xFFFFFF) ? 1 : 0;
    }
    if (differences != 0) {
        std::printf("%dx%d: the room %s at (%d, %d) differs in %ld pixels\n", shot.width,
                    shot.height, argv[2], x, y, differences);
        return 1;
    }
    std::printf("%dx%d: the room %s at (%d, %d), exactly\n", shot.width, shot.height, argv[2], x,
                y);
    return 0;
}
