// The program's start-up, from the dialog's answer to the first presented frame, and the room's
// entry with its loading of the six tracks, both on the headless program with the built
// archives (read in the build folder), against one main-loop pass of the boot screen measured
// in the same run; and the room's frame as the browser test times it.
#include "platform/pixel_convert.h"
#include "screens/main_screen.h"
#include "support/headless_program.h"
#include "support/story_player.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Start-up as the program runs it, in the build folder where start-up finds the archives;
// false, with the benchmark marked as failed, when it cannot start.
bool startInBuildFolder(HeadlessProgram& run, benchmark::State& state) {
    std::filesystem::current_path(CAS_BUILD_DIR);
    if (!run.start()) {
        state.SkipWithError("the build folder has no archives");
        return false;
    }
    return true;
}

// Start-up and the first pass, which presents the first frame.
void startUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<HeadlessProgram>();
        state.ResumeTiming();
        if (!startInBuildFolder(*run, state)) {
            break;
        }
        run->advance(1);
        benchmark::DoNotOptimize(run->platform.lastPresented.data());
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}

// The trainer's answer entering the room for the first time in a run: the six tracks read
// from the music archive and inflated (a later entry would copy them from its cache), the
// ambient module started.
void roomEntry(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<HeadlessProgram>();
        const bool started = startInBuildFolder(*run, state);
        state.ResumeTiming();
        if (!started) {
            break;
        }
        enterRoom(*run->program);
        benchmark::ClobberMemory();
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}

// The baseline: one main-loop pass of one tick on the boot screen.
void bootScreenPass(benchmark::State& state) {
    HeadlessProgram run;
    if (!startInBuildFolder(run, state)) {
        return;
    }
    for (auto _ : state) {
        run.runTicks(1);
        benchmark::DoNotOptimize(run.platform.lastPresented.data());
    }
}

// The room as the browser test shows it, at 1280x800 (four times the frame), as the actor walks
// to the floor point it clicks first, or once he plays the guitar with the panel open and the
// lamps lit: rendered, enlarged and converted to the bytes of a browser's 2D canvas, the work
// of one of the browser's main-loop passes before it hands the pixels to the canvas. Compare
// with the room's pass times that make test-web prints.
void roomFrame1280x800(benchmark::State& state, bool rockOut) {
    constexpr int32_t width = 1280, height = 800;
    HeadlessProgram run;
    run.platform.dialogMode = {width, height};
    if (!startInBuildFolder(run, state)) {
        return;
    }
    MainScreen& room = run.program->mainScreen;
    bool reached = skipBootSequence(run) && leaveCracktro(run) && answerTrainer(run, false);
    if (reached && rockOut) {
        reached = climbStairs(run) && bringGuitarIntoView(run) && takeGuitar(run) &&
                  run.runTicksUntil([&room] { return room.playerPanel.x == 0; }, 400);
    } else if (reached) {
        run.clickFrame(122, 150);
        run.drain();
        run.runTicks(10);
    }
    if (!reached) {
        state.SkipWithError("the story did not reach the room");
        return;
    }
    Program& program = *run.program;
    std::vector<uint8_t> canvas(static_cast<size_t>(width) * height * 4);
    for (auto _ : state) {
        std::fill(std::begin(program.framebuffer.pixels), std::end(program.framebuffer.pixels), 0u);
        room.render();
        enlargeFrame(program.framebuffer, program.geometry, program.windowBuffer.get(), width);
        convertPixelsToRgba(program.windowBuffer.get(), width, height, canvas.data(), width * 4);
        benchmark::DoNotOptimize(canvas.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(startUpToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(roomEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(bootScreenPass)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(roomFrame1280x800, walk, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(roomFrame1280x800, rockOut, true)->Unit(benchmark::kMicrosecond);
