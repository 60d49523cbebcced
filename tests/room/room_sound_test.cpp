// What the room sounds like, measured in the headless program's recorded mix, with a music
// archive whose tracks are one steady 441 Hz tone: the ambient module until the pick-up ends
// and the first track from the very next pass, the eject's tape stop as a pitch that falls in a
// straight line to nothing over 2 s and then a paused output, the track stopped as the room
// closes, and a silent end screen. A pass's sound is mixed before the pass runs, so it is the
// sound of what the passes before it started and stopped.
#include "room_fixture.h"

#include "support/tone_archive.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t rateHz = audio::outputRateHz;
constexpr int32_t audible = 300; // a sample this loud is heard, not a rounding error

size_t frameAt(double seconds) {
    return static_cast<size_t>(seconds * rateHz);
}

int32_t loudest(const std::vector<int16_t>& stereo, size_t fromFrame, size_t toFrame) {
    int32_t peak = 0;
    for (size_t i = 2 * fromFrame; i < 2 * toFrame && i < stereo.size(); ++i) {
        peak = std::max(peak, std::abs(int32_t{stereo[i]}));
    }
    return peak;
}

// The pitch of the left side over 0.2 s centred on `seconds`: the upward zero crossings, each
// placed between its two samples, counted over the time from the first to the last.
double pitchAround(const std::vector<int16_t>& stereo, double seconds) {
    const size_t end = std::min(frameAt(seconds + 0.1), stereo.size() / 2);
    double first = 0, last = 0;
    int32_t crossings = 0;
    for (size_t i = frameAt(seconds - 0.1) + 1; i < end; ++i) {
        const double before = stereo[2 * (i - 1)], now = stereo[2 * i];
        if (before < 0 && now >= 0) {
            last = static_cast<double>(i - 1) + before / (before - now);
            first = crossings == 0 ? last : first;
            ++crossings;
        }
    }
    return crossings < 2 ? 0.0 : (crossings - 1) * rateHz / (last - first);
}

class RoomSound : public RoomWithToneTest {
  protected:
    void SetUp() override {
        enterWithTone(Mode::direct);
        run.recording = true;
    }

    // Runs one tick, in a pass of its own, and returns the sound mixed for that pass.
    std::vector<int16_t> tickHearing() {
        const size_t from = run.recordedAudio.size();
        run.runTicks(1);
        return {run.recordedAudio.begin() + static_cast<std::ptrdiff_t>(from),
                run.recordedAudio.end()};
    }
};

TEST_F(RoomSound, TheAmbientModuleGivesWayToTheFirstTrackOnTheTickThePickUpEnds) {
    // The actor already stands at the guitar's walk point, so that no footstep sounds into
    // the pick-up: the click's tick is the arrival.
    room.actorX = 500;
    room.actorY = 114;
    room.scrollX = 320;
    click(199, 99); // over the guitar
    const uint32_t ambient = clipChannel(room.ambientClip);
    const uint32_t track0 = program.music.tracks[0].stream;
    const std::vector<int16_t> wholeTone = toneSamples(tone);
    auto isTheToneFromItsStart = [&wholeTone](const std::vector<int16_t>& heard) {
        return heard.size() <= wholeTone.size() &&
               std::equal(heard.begin(), heard.end(), wholeTone.begin());
    };
    run.runTicks(1);
    ASSERT_TRUE(room.pickupActive);
    ASSERT_EQ(room.pickupFrame, 0);

    for (int32_t frame = 1; frame < 12; ++frame) {
        const std::vector<int16_t> heard = tickHearing();
        ASSERT_EQ(room.pickupFrame, frame);
        EXPECT_GT(loudest(heard, 0, heard.size()), audible)
            << "the ambient module, frame " << frame;
        EXPECT_FALSE(isTheToneFromItsStart(heard)) << "frame " << frame;
        EXPECT_EQ(audio::channelIsActive(track0), audio::channelStopped) << "frame " << frame;
    }

    // The tick that ends the pick-up: its pass was mixed before it, still with the ambient.
    std::vector<int16_t> heard = tickHearing();
    ASSERT_TRUE(room.rockoutActive);
    EXPECT_GT(loudest(heard, 0, heard.size()), audible) << "the ambient module";
    EXPECT_FALSE(isTheToneFromItsStart(heard));
    EXPECT_EQ(audio::channelIsActive(ambient), audio::channelStopped);

    // From the next pass on the first track sounds alone, from its first frame.
    heard = tickHearing();
    ASSERT_FALSE(heard.empty());
    EXPECT_TRUE(isTheToneFromItsStart(heard)) << "only the tone, from its beginning";
}

// The eject slides the track's rate from its own to 0 over 2 s: the pitch falls in a straight
// line, three quarters at 0.5 s, half at 1 s, a quarter at 1.5 s, and the first pass after the
// slide pauses the output. The room closes on its 89th tick and stops the track; the end screen
// that follows is silent.
TEST_F(RoomSound, TheEjectWindsTheTrackDownToAStandstillOverTwoSeconds) {
    constexpr size_t slideFrames = 2 * rateHz;
    startRockingOut();
    run.runTicks(4);
    MusicState& music = program.music;
    const uint32_t stream = currentStream(music);
    ASSERT_NE(stream, 0u);

    run.recordedAudio.clear();
    click(66, 158); // the eject button
    ASSERT_TRUE(room.playerPanel.closing);
    ASSERT_TRUE(music.slowingDown);
    // The track's state after each tick: playing, then paused from the first pass after the
    // slide's end (the pass whose sound reaches 2 s), then stopped from the tick that leaves
    // the room.
    std::vector<audio::ChannelActivity> activity, expectedActivity;
    int32_t pausedFrom = 0, slideOverFrom = 0;
    while (program.screenId == 4 && activity.size() < 200) {
        run.runTicks(1);
        const int32_t tick = static_cast<int32_t>(activity.size()) + 1;
        const bool slideOver = run.recordedAudio.size() / 2 >= slideFrames;
        pausedFrom = pausedFrom == 0 && music.paused ? tick : pausedFrom;
        slideOverFrom = slideOverFrom == 0 && slideOver ? tick : slideOverFrom;
        activity.push_back(audio::channelIsActive(stream));
        expectedActivity.push_back(program.screenId == 5 ? audio::channelStopped
                                   : slideOver           ? audio::channelPaused
                                                         : audio::channelPlaying);
    }
    EXPECT_EQ(activity.size(), 89u) << "ticks until the end screen";
    EXPECT_EQ(pausedFrom, slideOverFrom) << "the tick that pauses the output";
    EXPECT_EQ(activity, expectedActivity);

    const std::vector<int16_t>& heard = run.recordedAudio;
    for (double seconds : {0.25, 0.5, 1.0, 1.5}) {
        EXPECT_NEAR(pitchAround(heard, seconds), tone.toneHz * (1 - seconds / 2),
                    0.015 * tone.toneHz)
            << "the pitch at " << seconds << " s";
    }
    EXPECT_GT(loudest(heard, frameAt(1.85), frameAt(1.95)), audible) << "still turning at 1.9 s";
    EXPECT_EQ(loudest(heard, slideFrames, heard.size() / 2), 0) << "silent from 2 s on";

    const size_t endScreenFrom = heard.size() / 2;
    run.runTicks(40);
    ASSERT_EQ(program.screenId, 5);
    EXPECT_EQ(loudest(run.recordedAudio, endScreenFrom, run.recordedAudio.size() / 2), 0)
        << "the end screen";
}

} // namespace
