#include "app/main_loop.h"

#include "audio/audio_library.h"

#include <algorithm>

GUIElement& activeScreen(Program& program) {
    return *program.screens[static_cast<size_t>(program.screenId - 1)];
}

namespace {

// The frame rows from `first` up to `end` that differ from the frame shown; first == end when
// none does.
struct RowSpan {
    int32_t first;
    int32_t end;
};

RowSpan changedRows(const Framebuffer& frame, const Framebuffer& shown) {
    const auto rowDiffers = [&](int32_t y) {
        const size_t at = static_cast<size_t>(y) * frameWidth;
        return !std::equal(frame.pixels + at, frame.pixels + at + frameWidth, shown.pixels + at);
    };
    int32_t first = 0;
    while (first < frameHeight && !rowDiffers(first)) {
        ++first;
    }
    int32_t end = frameHeight;
    while (end > first && !rowDiffers(end - 1)) {
        --end;
    }
    return {first, end};
}

// Enlarges and presents the rows of the rendered frame that changed since the last present,
// or the whole window when the display lost what it showed; false when nothing changed.
bool presentChanges(Program& program, const PlatformCalls& platform) {
    InputState& input = program.input;
    const FrameGeometry& geometry = program.geometry;
    const bool whole = !program.frameShown || input.redrawNeeded;
    const RowSpan rows = whole ? RowSpan{0, frameHeight}
                               : changedRows(program.framebuffer, program.shownFrame);
    if (rows.first == rows.end) {
        return false;
    }
    enlargeFrameRows(program.framebuffer, geometry, program.windowBuffer.get(), input.width,
                     rows.first, rows.end);
    const int32_t top = whole ? 0 : geometry.frameOffsetY + rows.first * geometry.frameScale;
    const int32_t bottom =
        whole ? input.height : geometry.frameOffsetY + rows.end * geometry.frameScale;
    platform.presentFrame(input, program.windowBuffer.get(), top, bottom);

    const size_t first = static_cast<size_t>(rows.first) * frameWidth;
    const size_t end = static_cast<size_t>(rows.end) * frameWidth;
    std::copy(program.framebuffer.pixels + first, program.framebuffer.pixels + end,
              program.shownFrame.pixels + first);
    program.frameShown = true;
    input.redrawNeeded = false;
    return true;
}

} // namespace

bool runLoopPass(Program& program, const PlatformCalls& platform) {
    InputState& input = program.input;
    // The ends of tracks and slides that the mixer met since the last pass reach the playlist
    // here, on the main thread, before anything of this pass reads or changes it.
    audio::deliverNotifications();
    platform.pumpMessage(input);

    // The screen chosen here gets the whole pass, even if one of its operations switches.
    GUIElement& screen = activeScreen(program);

    while (input.keyQueue.count > 0) {
        uint16_t code = input.keyQueue[0];
        input.keyQueue.removeFirst();
        screen.onKey(code);
    }

    if (input.clickPending) {
        FramePoint point = toFrameCoordinates(program.geometry, input.mouseX, input.mouseY);
        screen.onClick(point.x, point.y);
        input.clickPending = false;
    }

    // Every whole period that has passed runs a tick, with no cap; unsigned arithmetic makes
    // the clock's wrap harmless. The period is read afresh before each comparison.
    uint32_t nowMs = platform.tickCountMs();
    while (nowMs - program.lastTickMs > program.tickPeriodMs) {
        program.lastTickMs += program.tickPeriodMs;
        screen.tick();
    }

    // Nobody sees a hidden window: the ticks and the sound go on, the drawing waits.
    if (input.windowHidden) {
        return false;
    }
    std::fill(std::begin(program.framebuffer.pixels), std::end(program.framebuffer.pixels), 0u);
    screen.render();
    return presentChanges(program, platform);
}

uint32_t msUntilNextTick(const Program& program, uint32_t nowMs) {
    const uint32_t elapsedMs = nowMs - program.lastTickMs;
    return elapsedMs > program.tickPeriodMs ? 0 : program.tickPeriodMs + 1 - elapsedMs;
}

void runMainLoop(Program& program, const PlatformCalls& platform) {
    while (!program.input.quitRequested) {
        // A pass that presented was paced by the display; after one that did not, the loop
        // waits until there is something to do.
        if (!runLoopPass(program, platform) && !program.input.quitRequested) {
            platform.waitForMessage(program.input,
                                    msUntilNextTick(program, platform.tickCountMs()));
        }
    }
}
