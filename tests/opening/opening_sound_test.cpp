// What the opening screens sound like, pass by pass in the headless program's recorded mix: the
// boot screen is silent, the cracktro's module starts on the boot screen's last tick and is
// heard from the next pass on, Space stops it at once, the trainer screen is silent, and its
// answer starts the room's ambient module. A pass's sound is mixed before the pass runs, so it
// is the sound of what the passes before it started and stopped.
#include "opening/opening_run.h"

#include "audio/audio_library.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t bootTicks = 768; // 96 steps of 8 ticks
constexpr int32_t audible = 300;   // a sample this loud is heard, not a rounding error

// Runs one tick, in a pass of its own, and returns the sound mixed for that pass.
std::vector<int16_t> tickHearing(HeadlessProgram& run) {
    const size_t from = run.recordedAudio.size();
    run.runTicks(1);
    return {run.recordedAudio.begin() + static_cast<std::ptrdiff_t>(from), run.recordedAudio.end()};
}

TEST(OpeningSound, TheCracktroModuleSoundsFromTheBootScreensLastTickUntilSpace) {
    HeadlessProgram run;
    ASSERT_TRUE(run.start());
    run.recording = true;
    Program& program = *run.program;
    const AudioClip& music = program.cracktro.music;

    // The whole boot sequence is silent; its last tick loads and starts the module.
    for (int32_t tick = 1; tick < bootTicks; ++tick) {
        ASSERT_EQ(loudestSample(tickHearing(run)), 0) << "boot tick " << tick;
        ASSERT_EQ(clipChannel(music), 0u) << "boot tick " << tick;
    }
    EXPECT_EQ(loudestSample(tickHearing(run)), 0) << "the pass of the boot screen's last tick";
    ASSERT_EQ(program.screenId, 2);
    ASSERT_NE(clipChannel(music), 0u);
    EXPECT_EQ(audio::channelIsActive(clipChannel(music)), audio::channelPlaying);

    // The cracktro is heard from its first pass on, as long as it shows.
    for (int32_t tick = 1; tick <= 200; ++tick) {
        ASSERT_GT(loudestSample(tickHearing(run)), audible) << "cracktro tick " << tick;
    }

    // Space stops the module within its pass: the pass that takes the key was mixed before it
    // and still sounds; from the next one on, the trainer screen is silent.
    run.key(keySpace);
    EXPECT_GT(loudestSample(tickHearing(run)), audible) << "the pass that takes Space";
    ASSERT_EQ(program.screenId, 3);
    for (int32_t tick = 1; tick <= 100; ++tick) {
        ASSERT_EQ(loudestSample(tickHearing(run)), 0) << "trainer tick " << tick;
    }
    EXPECT_EQ(audio::channelIsActive(clipChannel(music)), audio::channelStopped);

    // The answer enters the room, whose ambient module is heard from the next pass on.
    run.key(keyN);
    EXPECT_EQ(loudestSample(tickHearing(run)), 0) << "the pass that takes the answer";
    ASSERT_EQ(program.screenId, 4);
    EXPECT_GT(loudestSample(tickHearing(run)), audible) << "the room's first pass";
}

} // namespace
