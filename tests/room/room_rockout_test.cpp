// The rock-out after the pick-up: lamps lit by the music's level, the actor's pictures while
// paused and after the eject, and the exit countdown with its closing fade.
#include "room_fixture.h"

#include "render/test_images.h"
#include "support/chosen_draws.h"

#include <algorithm>
#include <string>

namespace {

class RockingOut : public RoomTest {
  protected:
    void SetUp() override {
        enter(Mode::direct);
        room.actorX = 500;
        room.actorY = 114;
        room.scrollX = 320;
        startRockingOut();
    }

    void keepOnlyTracks(int32_t count) {
        freeTracks(program.music);
        for (int32_t i = 0; i < count; ++i) {
            loadTrack(program.music, trackFileNames[i]);
        }
    }

    bool anyLampLit() const {
        return std::any_of(std::begin(room.lightTimer), std::end(room.lightTimer),
                           [](int32_t t) { return t > 0; });
    }
};

TEST_F(RockingOut, LampsLightOnlyWhileTheMusicPlays) {
    enum class Sound { playing, paused, slowingDown, noTrack };
    struct Case {
        const char* what;
        Sound sound;
        bool lampsLight;
    };
    const Case cases[] = {
        {"track 0 playing", Sound::playing, true},
        {"paused", Sound::paused, false},
        {"slowing down after the eject", Sound::slowingDown, false},
        {"no track loaded", Sound::noTrack, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        switch (c.sound) {
        case Sound::playing:
            break;
        case Sound::paused:
            togglePause(program.music);
            break;
        case Sound::slowingDown:
            startSlowdown(program.music);
            break;
        case Sound::noTrack:
            keepOnlyTracks(0);
            break;
        }
        run.runTicks(2); // the music is under way, and the next tick is a rock step
        std::fill(std::begin(room.lightTimer), std::end(room.lightTimer), 0);
        room.rockTick = 2;

        // Every step draws eleven random numbers whether or not a lamp may light: one per
        // lamp and one for the actor's moves.
        Random expected = program.random;
        bool lit = false;
        for (int32_t step = 0; step < 20; ++step) {
            run.runTicks(3);
            for (int32_t draw = 0; draw < 11; ++draw) {
                expected.next();
            }
            ASSERT_EQ(program.random.state, expected.state) << "step " << step;
            lit = lit || anyLampLit();
        }
        EXPECT_EQ(lit, c.lampsLight);
    }
}

TEST_F(RockingOut, ALitLampStaysLitForNineStepsAndSwingsOnEachStep) {
    togglePause(program.music); // nothing lights again meanwhile
    room.lightTimer[4] = 10;
    room.rockTick = 2;
    const int32_t phase = room.lightPhase[4];
    for (int32_t step = 1; step <= 10; ++step) {
        run.runTicks(3);
        EXPECT_EQ(room.lightTimer[4], 10 - step);
        EXPECT_EQ(room.lightPhase[4], phase + step);
    }
    run.runTicks(3);
    EXPECT_EQ(room.lightPhase[4], phase + 10) << "an unlit lamp stands still";
}

// Each range of u = rand() mod 500, with the intensity at both its limits and the second set
// on and off. A step shows the first picture of the pair that its state chooses and then moves
// the intensity or the set; the next step shows the second picture of the new pair. The draw
// for u is the step's eleventh, after one per lamp; each u is also drawn 64 * 500 higher.
TEST_F(RockingOut, EachRangeOfTheDrawMovesTheIntensityOrTheSecondSet) {
    const struct {
        int32_t u;
        int32_t levelAfter0; // the intensity after the step, from 0
        int32_t levelAfter3; // and from 3
        bool altAfterSet;    // the second set after the step, from set
        bool altAfterClear;  // and from clear
    } ranges[] = {
        {0, 0, 2, true, false},   {24, 0, 2, true, false},  {25, 0, 3, true, false},
        {26, 1, 3, true, false},  {49, 1, 3, true, false},  {50, 0, 3, true, false},
        {51, 0, 3, false, true},  {59, 0, 3, false, true},  {60, 0, 3, false, false},
        {99, 0, 3, false, false}, {100, 0, 3, true, false}, {499, 0, 3, true, false},
    };
    for (const auto& range : ranges) {
        for (int32_t draw : {range.u, range.u + 64 * 500}) {
            for (int32_t level : {0, 3}) {
                for (bool alt : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "draw " << draw << ", intensity " << level
                                                    << (alt ? ", second set" : ", first set"));
                    room.rockLevel = level;
                    room.rockAlt = alt;
                    room.rockToggle = false;
                    room.rockTick = 2;
                    program.random.seed(stateForDraw(draw, lampCount));
                    run.runTicks(1);
                    EXPECT_EQ(room.rockFrame, 2 * level + (alt ? 8 : 0));
                    const int32_t levelAfter = level == 0 ? range.levelAfter0 : range.levelAfter3;
                    const bool altAfter = alt ? range.altAfterSet : range.altAfterClear;
                    EXPECT_EQ(room.rockLevel, levelAfter);
                    EXPECT_EQ(room.rockAlt, altAfter);

                    room.rockTick = 2;
                    run.runTicks(1);
                    EXPECT_EQ(room.rockFrame, 2 * levelAfter + 1 + (altAfter ? 8 : 0));
                }
            }
        }
    }
}

// The rock-out to a music archive of one steady tone, whose left level the meter reads as
// exactly its peak, 8000 (the right side is quieter).
class RockingOutToATone : public RoomWithToneTest {
  protected:
    void SetUp() override {
        enterWithTone(Mode::direct);
        startRockingOut();
        run.runTicks(2);
    }

    uint32_t leftLevel() const {
        return audio::channelGetLevel(currentStream(program.music)) & 0xFFFF;
    }
};

// With the left level 8000 a lamp lights on a draw below 8000 * 8000 >> 16 = 976: one below is
// enough, the chance itself is not. Each lamp has a draw of its own, in lamp order, from the
// first of the step on; a lamp lit in a step counts down once in it.
TEST_F(RockingOutToATone, ALampLightsOnADrawBelowTheSquareOfTheLeftLevel) {
    constexpr int32_t chance = 976;
    for (int32_t lamp = 0; lamp < lampCount; ++lamp) {
        for (int32_t draw : {chance - 1, chance}) {
            SCOPED_TRACE(testing::Message() << "lamp " << lamp << ", draw " << draw);
            std::fill(std::begin(room.lightTimer), std::end(room.lightTimer), 0);
            room.rockTick = 2;
            const uint32_t state = stateForDraw(draw, lamp);
            program.random.seed(state);
            run.runTicks(1);
            ASSERT_EQ(leftLevel(), 8000u) << "the level the step read";

            EXPECT_EQ(room.lightTimer[lamp], draw < chance ? 9 : 0);
            Random draws; // the others light as their own draws say
            draws.seed(state);
            for (int32_t i = 0; i < lampCount; ++i) {
                EXPECT_EQ(room.lightTimer[i], draws.next() < chance ? 9 : 0) << "lamp " << i;
            }
        }
    }
}

// While paused or slowing down, no draw lights a lamp, however low: the flag set alone, with
// the meter still reading the tone, and the eject's slowdown, through which the tone still
// sounds.
TEST_F(RockingOutToATone, PausedOrSlowingDownNoDrawLightsALamp) {
    for (bool slowdown : {false, true}) {
        SCOPED_TRACE(slowdown ? "slowing down" : "paused");
        if (slowdown) {
            program.music.paused = false;
            startSlowdown(program.music);
        } else {
            program.music.paused = true;
        }
        for (int32_t lamp = 0; lamp < lampCount; ++lamp) {
            room.rockTick = 2;
            program.random.seed(stateForDraw(0, lamp));
            run.runTicks(1);
            ASSERT_GT(leftLevel(), 4000u) << "the tone sounds, lamp " << lamp;
            EXPECT_EQ(room.lightTimer[lamp], 0) << "lamp " << lamp;
        }
    }
}

TEST_F(RockingOut, TheActorsPictureWhilePausedAndAfterTheEject) {
    struct Case {
        const char* what;
        bool paused;
        bool closing;
    };
    const Case cases[] = {
        {"paused: picture 0", true, false},
        {"closing while playing: 6 and 7 by turns", false, true},
        {"closing while paused: 6", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (program.music.paused != c.paused) {
            togglePause(program.music);
        }
        room.playerPanel.closing = c.closing;
        bool showed7 = false;
        for (int32_t tick = 0; tick < 12; ++tick) {
            run.runTicks(1);
            int32_t expected = 0;
            if (c.closing) {
                expected = room.rockToggle && !c.paused ? 7 : 6;
            }
            EXPECT_EQ(room.rockFrame, expected);
            showed7 = showed7 || room.rockFrame == 7;
        }
        EXPECT_EQ(showed7, c.closing && !c.paused);
    }
}

// The closing gag's picture for each tick count after the delay, 1 to 60: n = count / 3 picks
// pants[n] = 0, 1, 2, six times 3, 4, five times 3, 4, 3, and from n = 17 on pants[9 + (n - 17)
// mod 8] = 4, 3, 3, 3.
int32_t pantsPictureAfter(int32_t ticks) {
    const struct {
        int32_t lastTick;
        int32_t picture;
    } runs[] = {{2, 0},  {5, 1},  {8, 2},  {26, 3}, {29, 4},
                {44, 3}, {47, 4}, {50, 3}, {53, 4}, {60, 3}};
    for (const auto& r : runs) {
        if (ticks <= r.lastTick) {
            return r.picture;
        }
    }
    return -1;
}

// A colour drawn over the black frame and then faded by the closing's black picture.
uint32_t fadedColour(uint32_t colour, int32_t factor) {
    uint32_t faded = 0xFF000000u;
    for (int32_t shift : {16, 8, 0}) {
        const int32_t d = static_cast<int32_t>(colour >> shift & 0xFF);
        faded |= static_cast<uint32_t>(d - d * factor / 256) << shift;
    }
    return faded;
}

struct ExitCase {
    const char* what;
    bool paused;
    int32_t tracks;
    int32_t exitDelay;
    bool slowsDown;
};

class Eject : public RockingOut, public testing::WithParamInterface<ExitCase> {};

// The eject button, clicked on the panel, ends the room: while the music plays after a delay
// of 28 ticks for the slowdown, while paused at once; either way 60 ticks of closing gag and
// fade follow, the fade growing by 4 a tick up to 240.
TEST_P(Eject, LeavesTheRoomAfterItsCountdown) {
    const ExitCase& c = GetParam();
    keepOnlyTracks(c.tracks);
    playTrack(program.music, 0);
    if (c.paused) {
        togglePause(program.music);
    }
    const uint32_t stream = currentStream(program.music);
    pointAt(160, 30);
    run.runTicks(1);

    // A pixel of the background that nothing covers, to follow the fade by.
    int32_t fx = -1, fy = -1;
    for (int32_t y = 199; y >= 180 && fx < 0; --y) {
        for (int32_t x = 319; x >= 250 && fx < 0; --x) {
            const uint32_t back = room.background.pixels[y * room.background.width + x + 320];
            const uint32_t brightness = (back >> 16 & 0xFF) + (back >> 8 & 0xFF) + (back & 0xFF);
            if (run.frame().at(x, y) == back && brightness > 150) {
                fx = x, fy = y;
            }
        }
    }
    ASSERT_GE(fx, 0);
    const uint32_t back = run.frame().at(fx, fy);
    auto cursorShown = [&] {
        const Image& cursor = room.cursor;
        for (int32_t r = 0; r < cursor.height; ++r) {
            for (int32_t j = 0; j < cursor.width; ++j) {
                uint32_t p = cursor.pixels[r * cursor.width + j];
                if ((p >> 24) != 0 && run.frame().at(154 + j, 24 + r) != p) {
                    return false;
                }
            }
        }
        return true;
    };
    ASSERT_TRUE(cursorShown());

    // The actor's pictures in colours of their own, so that a pixel that both cover tells
    // which one is drawn; the lamps out, so that no cone tints it (none lights any more).
    auto rockoutColour = [](int32_t k) { return 0xFF2000C0u | static_cast<uint32_t>(k) << 18; };
    auto pantsColour = [](int32_t k) { return 0xFF00C020u | static_cast<uint32_t>(40 * k) << 16; };
    for (int32_t k = 0; k < 16; ++k) {
        room.animRockout[k] = makeFilledImage(12, 24, rockoutColour(k));
    }
    for (int32_t k = 0; k < 5; ++k) {
        room.animPantsOff[k] = makeFilledImage(12, 24, pantsColour(k));
    }
    std::fill(std::begin(room.lightTimer), std::end(room.lightTimer), 0);
    const int32_t px = 500 - room.scrollX, py = 70;
    run.runTicks(1);
    ASSERT_EQ(run.frame().at(px, py), rockoutColour(room.rockFrame));

    click(66, 158); // the eject button
    ASSERT_TRUE(room.playerPanel.closing);
    EXPECT_EQ(program.music.slowingDown, c.slowsDown);
    EXPECT_FALSE(room.playerPanel.onClick(66, 158)) << "the panel refuses every later click";

    int32_t ticks = 0;
    while (program.screenId == 4 && ticks < 200) {
        run.runTicks(1);
        ++ticks;
        SCOPED_TRACE(testing::Message() << "tick " << ticks);
        EXPECT_EQ(room.exitDelay, c.exitDelay);
        EXPECT_EQ(room.exitCounter, std::min(ticks, c.exitDelay + 60));
        EXPECT_FALSE(cursorShown()) << "the cursor is gone from the first tick";
        const int32_t factor = std::max(0, 4 * (room.exitCounter - room.exitDelay));
        const int32_t afterDelay = room.exitCounter - room.exitDelay;
        EXPECT_EQ(run.frame().at(px, py),
                  fadedColour(afterDelay > 0 ? pantsColour(pantsPictureAfter(afterDelay))
                                             : rockoutColour(room.rockFrame),
                              factor))
            << (afterDelay > 0 ? "pants-off picture " : "rock-out picture ")
            << (afterDelay > 0 ? pantsPictureAfter(afterDelay) : room.rockFrame);
        for (int32_t shift : {16, 8, 0}) {
            const int32_t d = static_cast<int32_t>(back >> shift & 0xFF);
            EXPECT_EQ(static_cast<int32_t>(run.frame().at(fx, fy) >> shift & 0xFF),
                      d - d * factor / 256)
                << "fade factor " << factor;
        }
    }
    EXPECT_EQ(ticks, c.exitDelay + 61);
    EXPECT_EQ(program.screenId, 5);
    EXPECT_EQ(4 * (room.exitCounter - room.exitDelay), 240) << "the last room frame's fade";
    EXPECT_EQ(audio::channelIsActive(stream), audio::channelStopped);
}

INSTANTIATE_TEST_SUITE_P(Room, Eject,
                         testing::Values(ExitCase{"playing", false, 6, 28, true},
                                         ExitCase{"paused", true, 6, 0, false},
                                         ExitCase{"no track loaded", false, 0, 28, false}),
                         [](const testing::TestParamInfo<ExitCase>& param) {
                             std::string name = param.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

} // namespace
