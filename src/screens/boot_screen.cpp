/*
 * Plays a scripted boot sequence. tick advances progress by one every eight ticks, and render
 * draws the prompt, with later lines appearing as progress passes their thresholds and the load
 * command and RUN typed out character by character. Once progress passes lastStep, tick resets it
 * to 0, sets program.screenId to 2 and starts the CRACKTRO.IT clip in program.cracktro.music.
 * Space skips ahead by setting progress to stepAfterSpace.
 */
#include "screens/boot_screen.h"

#include "app/program.h"
#include "audio/audio_library.h"
#include "audio/music.h"
#include "render/colour.h"
#include "render/font.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t keySpace = 32;
constexpr int32_t ticksPerStep = 8;
constexpr int32_t lastStep = 95;
// Two steps short of the end: from 94, progress must reach 96 to exceed lastStep, which takes 9 to
// 16 ticks depending on tickCount.
constexpr int32_t stepAfterSpace = 94;

constexpr const char* loadCommand = "LOAD\"*\",8,1";

// The first `count` characters of text, as a zero-terminated copy.
struct Prefix {
    char text[16] = {};
    Prefix(const char* whole, int32_t count) {
        // The copy holds at most 15 characters, and a negative count gives an empty string.
        size_t length = std::min(std::strlen(whole), sizeof text - 1);
        std::memcpy(text, whole, std::min(length, static_cast<size_t>(std::max(count, 0))));
    }
};

} // namespace

bool BootScreen::onKey(uint16_t code) {
    if (code != keySpace) {
        return false;
    }
    progress = stepAfterSpace;
    return true;
}

void BootScreen::tick() {
    if (++tickCount == ticksPerStep) {
        ++progress;
        tickCount = 0;
    }
    if (progress > lastStep) {
        progress = 0;
        program.screenId = 2;
        loadClip(program.interfaceArchive, program.cracktro.music, "CRACKTRO.IT");
        audio::channelPlay(clipChannel(program.cracktro.music), false);
    }
}

void BootScreen::render() {
    Framebuffer& frame = program.framebuffer;
    std::fill(std::begin(frame.pixels), std::end(frame.pixels), c64Palette[6]);
    const BitmapFont& font = program.c64Font;
    const uint32_t ink = c64Palette[14];

    drawText(frame, "**** COMMODORE 64 BASIC V2 ****", font, 32, 8, ink);
    drawText(frame, "64K RAM SYSTEM  38911 BASIC BYTES FREE", font, 8, 24, ink);
    drawText(frame, "READY.", font, 0, 40, ink);
    // The load command is typed one character a step; the last two appear together at step 10.
    drawText(frame, Prefix(loadCommand, progress < 10 ? progress : 11).text, font, 0, 48, ink);
    if (progress > 20) {
        drawText(frame, "SEARCHING FOR *", font, 0, 64, ink);
    }
    if (progress > 40) {
        drawText(frame, "LOADING", font, 0, 72, ink);
    }
    if (progress > 70) {
        drawText(frame, "READY.", font, 0, 80, ink);
    }
    if (progress > 80) {
        drawText(frame, Prefix("RUN", progress - 80).text, font, 0, 88, ink);
    }
}
