// The player from the keyboard: once the panel has slid in, the media keys and Left, Right and
// P do what its previous, next and pause buttons do; before the guitar is taken, while the
// panel slides in, from the eject on and on every other screen they do nothing. Each key goes
// through the whole program, from the key queue to the screen, and the track that plays is
// checked after it.
#include "room_fixture.h"

#include <string>

namespace {

struct PlayerKey {
    const char* name;
    uint16_t code;
    const char* button; // the panel's button it stands for
};

const PlayerKey playerKeys[] = {
    {"Left", 37, "previous"}, {"media Previous", 0xB1, "previous"},
    {"Right", 39, "next"},    {"media Next", 0xB0, "next"},
    {"P", 80, "pause"},       {"media Play/Pause", 0xB3, "pause"},
};

class PlayerKeys : public RoomTest {
  protected:
    MusicState& music = program.music;
    PlayerGUI& panel = room.playerPanel;

    // What a listener hears: whether the output is paused or slowing down, the current track,
    // whether it plays, from which byte, and any other track that plays along.
    std::string heard() {
        std::string what = music.paused ? "paused, " : "";
        what += music.slowingDown ? "slowing down, " : "";
        if (music.tracks.count == 0) {
            return what + "no tracks";
        }
        const uint32_t stream = currentStream(music);
        what += "track " + std::to_string(music.current);
        what += audio::channelIsActive(stream) == audio::channelStopped ? " stopped" : "";
        what += " at byte " + std::to_string(audio::channelGetPosition(stream));
        for (int32_t i = 0; i < music.tracks.count; ++i) {
            if (i != music.current &&
                audio::channelIsActive(music.tracks[i].stream) != audio::channelStopped) {
                what += ", track " + std::to_string(i) + " as well";
            }
        }
        return what;
    }

    void press(uint16_t code) {
        run.key(code);
        run.drain(0);
    }

    void clickButton(const char* button) {
        const int32_t dx = std::string(button) == "previous" ? 14
                           : std::string(button) == "next"   ? 30
                                                             : 46;
        click(panel.x + dx + 1, panel.y + 103);
    }

    // The open panel with `track` 10 s in, playing or paused.
    void openPanelWith(int32_t track, bool paused) {
        if (music.paused) {
            togglePause(music);
        }
        playTrack(music, track);
        const uint32_t stream = currentStream(music);
        audio::channelSetPosition(
            stream, static_cast<uint64_t>(audio::channelSecondsToBytes(stream, 10.0)));
        if (paused) {
            togglePause(music);
        }
    }

    // Ejects with track 2 playing or paused, presses a key on every tick of the closing, and
    // then each key on the end screen.
    void ejectAndPressKeys(bool paused) {
        enter(Mode::direct);
        startRockingOut();
        openPanelWith(2, paused);
        click(66, 158); // eject
        ASSERT_TRUE(panel.closing);

        int32_t ticks = 0;
        for (size_t k = 0; program.screenId == 4 && ticks < 200; ++k) {
            const PlayerKey& key = playerKeys[k % std::size(playerKeys)];
            SCOPED_TRACE(testing::Message() << key.name << " on closing tick " << ticks);
            const std::string before = heard();
            press(key.code);
            EXPECT_EQ(heard(), before);
            run.runTicks(1);
            ++ticks;
        }
        EXPECT_EQ(ticks, paused ? 61 : 89) << "the closing took its usual time";
        EXPECT_EQ(music.current, 2);
        EXPECT_TRUE(music.paused) << "the slowdown ends paused, and a pause stays";

        ASSERT_EQ(program.screenId, 5);
        run.runTicks(40); // the end picture has faded in
        for (const PlayerKey& key : playerKeys) {
            SCOPED_TRACE(testing::Message() << key.name << " on the end screen");
            const std::string before = heard();
            press(key.code);
            run.runTicks(40);
            EXPECT_EQ(heard(), before);
            EXPECT_EQ(program.screenId, 5);
            EXPECT_FALSE(program.endScreen.fadingOut);
            EXPECT_FALSE(program.input.quitRequested);
        }
    }
};

TEST_F(PlayerKeys, OnTheOpenPanelEachKeyDoesWhatItsButtonDoes) {
    enter(Mode::direct);
    startRockingOut();
    struct Start {
        int32_t track;
        bool paused;
    };
    const Start starts[] = {{2, false}, {2, true}, {0, false}, {5, false}};
    for (const Start& start : starts) {
        for (const PlayerKey& key : playerKeys) {
            SCOPED_TRACE(testing::Message() << key.name << " on track " << start.track
                                            << (start.paused ? ", paused" : ", playing"));
            openPanelWith(start.track, start.paused);
            const std::string before = heard();
            press(key.code);
            const std::string byKey = heard();
            openPanelWith(start.track, start.paused);
            clickButton(key.button);
            EXPECT_EQ(byKey, heard()) << "the key and its button differ";

            const std::string button = key.button;
            const int32_t expected = button == "previous" ? (start.track + 5) % 6
                                     : button == "next"   ? (start.track + 1) % 6
                                                          : start.track;
            EXPECT_EQ(music.current, expected);
            EXPECT_EQ(music.paused, button == "pause" && !start.paused);
            EXPECT_NE(byKey, before) << "the key did nothing";
        }
    }
}

// Before the pick-up the room plays its own module and no track; from the arrival at the
// guitar the panel slides in over 35 ticks while track 0 starts, and only the first key after
// it has arrived changes the track.
TEST_F(PlayerKeys, BeforeThePickUpAndWhileThePanelSlidesInKeysDoNothing) {
    enter(Mode::direct);
    const uint32_t ambient = clipChannel(room.ambientClip);
    for (const PlayerKey& key : playerKeys) {
        SCOPED_TRACE(key.name);
        press(key.code);
        EXPECT_EQ(heard(), "track 0 stopped at byte 0");
        EXPECT_EQ(audio::channelIsActive(ambient), audio::channelPlaying);
        EXPECT_FALSE(room.walking) << "keys do not move the actor";
    }

    room.scrollX = 320;
    click(199, 99); // the guitar
    ASSERT_GT(ticksUntil([&] { return room.guitarTaken; }), 0);
    int32_t slidingTicks = 0;
    for (size_t k = 0; panel.x < 0; ++k) {
        const PlayerKey& key = playerKeys[k % std::size(playerKeys)];
        SCOPED_TRACE(testing::Message() << key.name << " with the panel at x " << panel.x
                                        << (room.rockoutActive ? ", track 0 playing" : ""));
        const std::string before = heard();
        press(key.code);
        EXPECT_EQ(heard(), before);
        run.runTicks(1);
        ++slidingTicks;
        ASSERT_LT(slidingTicks, 40);
    }
    EXPECT_EQ(slidingTicks, 34) << "35 ticks of slide-in, the first one on the arrival tick";
    ASSERT_TRUE(room.rockoutActive);
    EXPECT_EQ(music.current, 0);

    press(0xB0); // media Next, now that the panel is in
    EXPECT_EQ(music.current, 1);
    EXPECT_EQ(audio::channelIsActive(currentStream(music)), audio::channelPlaying);
}

// After eject the keys must neither skip, nor pause, nor resume: the music slows down or stays
// paused, the room closes in its usual number of ticks, and the end screen ignores them too.
TEST_F(PlayerKeys, FromAnEjectWhilePlayingOnKeysDoNothing) {
    ejectAndPressKeys(false);
}

TEST_F(PlayerKeys, FromAnEjectWhilePausedOnKeysDoNothing) {
    ejectAndPressKeys(true);
}

// Before the room no track is loaded yet; the keys must not move the boot, the cracktro or the
// trainer screen on, nor stop the cracktro's tune.
TEST_F(PlayerKeys, OnTheOpeningScreensKeysDoNothing) {
    ASSERT_TRUE(run.start());
    const auto pressAll = [&](int32_t screen) {
        for (const PlayerKey& key : playerKeys) {
            SCOPED_TRACE(testing::Message() << key.name << " on screen " << screen);
            press(key.code);
            EXPECT_EQ(program.screenId, screen);
            EXPECT_EQ(heard(), "no tracks");
        }
    };
    run.runTicks(20);
    const int32_t progress = program.bootScreen.progress;
    pressAll(1);
    EXPECT_EQ(program.bootScreen.progress, progress) << "the keys shortened the boot";

    press(32); // Space: the boot sequence ends
    ASSERT_TRUE(run.runTicksUntil([&] { return program.screenId == 2; }, 100));
    const uint32_t tune = clipChannel(program.cracktro.music);
    pressAll(2);
    EXPECT_EQ(audio::channelIsActive(tune), audio::channelPlaying);

    press(32); // Space: to the trainer
    ASSERT_EQ(program.screenId, 3);
    pressAll(3);
    EXPECT_FALSE(room.oldskoolMode);
}

} // namespace
