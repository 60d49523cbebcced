// The room's whole frames, checked against approved golden pictures: the actor walking both
// ways at several scroll positions and walk pictures, the pointer, every picture of the stairs
// climb, the pick-up, the rock-out and the closing animation at its place, the lamps unlit and
// lit with their cones cut at the view's edges, the player panel sliding in and in use, and the
// end screen's fades. The program runs headless with the built archives.
//
// The lamps light at random in proportion to the music's level, and the level comes out of the
// Vorbis decoder, whose last bit may differ between platforms' maths libraries. So no frame
// here follows a rock step taken while a track plays: the music is paused or slowing down then,
// and the lit lamps are set where they are the subject.
#include "frames/frame_sheet.h"
#include "support/story_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

// The verb buttons' top-left corners: x from the bar's left edge, y a screen row.
constexpr FramePoint verbButtons[verbCount] = {{0, 170},   {0, 185},   {48, 170},  {48, 185},
                                               {112, 170}, {112, 185}, {182, 170}, {182, 185}};

std::string actorCaption(const MainScreen& room) {
    return "actor " + std::to_string(room.actorX) + "," + std::to_string(room.actorY) +
           " picture " + std::to_string(room.walkFrame) + (room.facingLeft ? " left" : " right") +
           ", view at " + std::to_string(room.scrollX);
}

bool enterTheRoom(HeadlessProgram& run, bool oldskool) {
    return run.start() && skipBootSequence(run) && leaveCracktro(run) &&
           answerTrainer(run, oldskool);
}

// A pass without a tick: the frame shows the state as it stands.
void renderOnly(HeadlessProgram& run) {
    run.advance(0);
}

void pointAt(HeadlessProgram& run, int32_t x, int32_t y) {
    run.pointAt(x, y);
    run.drain(0);
}

void click(HeadlessProgram& run, int32_t x, int32_t y) {
    run.clickFrame(x, y);
    run.drain(0);
}

TEST(WholeFrames, RoomActorWalkingBothWaysAndThePointer) {
    HeadlessProgram run;
    ASSERT_TRUE(enterTheRoom(run, false));
    MainScreen& room = run.program->mainScreen;
    FrameSheet sheet("room-walking");

    pointAt(run, 160, 60);
    sheet.add(run.frame(), "the room entered, pointer at 160,60");
    pointAt(run, 0, 0);
    sheet.add(run.frame(), "pointer at 0,0");
    pointAt(run, 319, 199);
    sheet.add(run.frame(), "pointer at 319,199");

    // To the right: every walk picture, then the view following.
    click(run, 301, 150);
    for (int32_t tick = 1; tick <= 10; ++tick) {
        run.runTicks(1);
        sheet.add(run.frame(), actorCaption(room));
    }
    ASSERT_TRUE(run.runTicksUntil([&room] { return room.scrollX > 0; }, 100));
    sheet.add(run.frame(), actorCaption(room));
    ASSERT_TRUE(run.runTicksUntil([&room] { return !room.walking; }, 100));
    sheet.add(run.frame(), actorCaption(room));
    ASSERT_TRUE(walkTo(run, 310, 150));
    sheet.add(run.frame(), actorCaption(room));

    // Back to the left, below the floor beside the stairs, the view following the other way.
    click(run, 20, 190);
    for (int32_t tick = 1; tick <= 4; ++tick) {
        run.runTicks(1);
        sheet.add(run.frame(), actorCaption(room));
    }
    const int32_t scrolledFrom = room.scrollX;
    ASSERT_TRUE(run.runTicksUntil([&] { return room.scrollX < scrolledFrom; }, 100));
    sheet.add(run.frame(), actorCaption(room));
    ASSERT_TRUE(run.runTicksUntil([&room] { return !room.walking; }, 200));
    sheet.add(run.frame(), actorCaption(room));
    EXPECT_TRUE(matchesGolden(sheet, run.program->silkyFont));
}

TEST(WholeFrames, RoomStairsClimb) {
    HeadlessProgram run;
    ASSERT_TRUE(enterTheRoom(run, false));
    MainScreen& room = run.program->mainScreen;
    FrameSheet sheet("room-stairs");

    const FramePoint stairs = propOnScreen(run, "stairs");
    click(run, stairs.x, stairs.y);
    ASSERT_TRUE(run.runTicksUntil([&room] { return std::abs(room.actorX - 214) <= 8; }, 100));
    sheet.add(run.frame(), "on the way: " + actorCaption(room));
    ASSERT_TRUE(run.runTicksUntil([&room] { return room.stairsActive; }, 10));
    while (room.stairsActive) {
        sheet.add(run.frame(), "climb picture " + std::to_string(room.stairsFrame));
        run.runTicks(1);
    }
    sheet.add(run.frame(), "on the gallery: " + actorCaption(room));
    EXPECT_TRUE(matchesGolden(sheet, run.program->silkyFont));
}

std::string panelCaption(const HeadlessProgram& run, const std::string& what) {
    return "panel at " + std::to_string(run.program->mainScreen.playerPanel.x) + ": " + what;
}

// The guitar taken, the music paused as soon as the rock-out begins, and the panel slid in.
TEST(WholeFrames, RoomFromTheGuitarToTheEndScreen) {
    HeadlessProgram run;
    ASSERT_TRUE(enterTheRoom(run, false));
    Program& program = *run.program;
    MainScreen& room = program.mainScreen;
    PlayerGUI& panel = room.playerPanel;

    // The pick-up, from the last step before the guitar to the rock-out's first tick.
    FrameSheet pickup("room-pickup");
    ASSERT_TRUE(climbStairs(run));
    ASSERT_TRUE(bringGuitarIntoView(run));
    const FramePoint guitar = propOnScreen(run, "guitar");
    click(run, guitar.x, guitar.y);
    ASSERT_TRUE(run.runTicksUntil([&room] { return std::abs(room.actorX - 500) <= 4; }, 100));
    pickup.add(run.frame(), "before the pick-up: " + actorCaption(room));
    ASSERT_TRUE(run.runTicksUntil([&room] { return room.pickupActive; }, 10));
    while (room.pickupActive) {
        pickup.add(run.frame(), "pick-up picture " + std::to_string(room.pickupFrame) +
                                    ", panel at " + std::to_string(panel.x));
        run.runTicks(1);
    }
    ASSERT_TRUE(room.rockoutActive);
    pickup.add(run.frame(), "the rock-out's first tick");
    EXPECT_TRUE(matchesGolden(pickup, program.silkyFont));

    // The panel slides in while the music is paused, as its pause button would pause it.
    FrameSheet panelSheet("player-panel");
    togglePause(program.music);
    pointAt(run, 250, 30);
    for (int32_t x : {-80, -40, -4, 0}) {
        ASSERT_TRUE(run.runTicksUntil([&panel, x] { return panel.x >= x; }, 40));
        panelSheet.add(run.frame(), panelCaption(run, "sliding in, paused"));
    }
    ASSERT_EQ(panel.x, 0);
    const FramePoint pause = panelButtonOnScreen(run, PanelButton::pause);
    click(run, pause.x, pause.y);
    ASSERT_FALSE(program.music.paused);
    panelSheet.add(run.frame(), panelCaption(run, "pause clicked again, pointer on it"));
    pointAt(run, 250, 30);
    panelSheet.add(run.frame(), panelCaption(run, "track 0 playing"));
    const PanelButton buttons[] = {PanelButton::play, PanelButton::previous, PanelButton::next,
                                   PanelButton::pause, PanelButton::eject};
    const char* const buttonNames[] = {"play", "previous", "next", "pause", "eject"};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        const FramePoint at = panelButtonOnScreen(run, buttons[i]);
        pointAt(run, at.x, at.y);
        panelSheet.add(run.frame(), panelCaption(run, std::string("pointer on ") + buttonNames[i]));
    }
    for (int32_t pixel : {1, 30, 60, 90, 119}) {
        clickPositionBar(run, pixel);
        pointAt(run, 250, 30);
        panelSheet.add(run.frame(), panelCaption(run, "seek at " + std::to_string(pixel)));
    }
    for (int32_t row : {3, 5}) {
        clickTitle(run, row);
        panelSheet.add(run.frame(), panelCaption(run, "title " + std::to_string(row) + " clicked"));
    }
    clickTitle(run, 0);
    click(run, pause.x, pause.y);
    pointAt(run, 250, 30);
    panelSheet.add(run.frame(), panelCaption(run, "track 0 paused"));
    click(run, pause.x, pause.y);
    pointAt(run, 250, 30);
    EXPECT_TRUE(matchesGolden(panelSheet, program.silkyFont));

    // Every rock-out picture at its place, then the lamps in every position, unlit and lit.
    FrameSheet rockout("room-rockout");
    for (int32_t picture = 0; picture < 16; ++picture) {
        room.rockFrame = picture;
        renderOnly(run);
        rockout.add(run.frame(), "rock-out picture " + std::to_string(picture));
    }
    EXPECT_TRUE(matchesGolden(rockout, program.silkyFont));

    FrameSheet lamps("room-lamps");
    const int32_t playingScroll = room.scrollX;
    int32_t phases[lampCount];
    int32_t timers[lampCount];
    std::copy(std::begin(room.lightPhase), std::end(room.lightPhase), phases);
    std::copy(std::begin(room.lightTimer), std::end(room.lightTimer), timers);
    for (int32_t scroll : {0, 100, 240, room.background.width - frameWidth}) {
        room.scrollX = scroll;
        std::fill(std::begin(room.lightTimer), std::end(room.lightTimer), 0);
        renderOnly(run);
        lamps.add(run.frame(), "unlit, view at " + std::to_string(scroll));
        // Positions a to e twice over the ten lamps, each step of the swing once.
        for (int32_t shift : {0, 5}) {
            for (int32_t i = 0; i < lampCount; ++i) {
                room.lightPhase[i] = i + shift;
                room.lightTimer[i] = 1 + (i % 3);
            }
            renderOnly(run);
            lamps.add(run.frame(), "all lit, phases from " + std::to_string(shift) + ", view at " +
                                       std::to_string(scroll));
        }
        std::copy(std::begin(phases), std::end(phases), room.lightPhase);
    }
    for (int32_t i = 0; i < lampCount; ++i) {
        room.lightTimer[i] = i % 2;
    }
    renderOnly(run);
    lamps.add(run.frame(), "every other lamp lit, view at " + std::to_string(room.scrollX));
    EXPECT_TRUE(matchesGolden(lamps, program.silkyFont));
    room.scrollX = playingScroll;
    std::copy(std::begin(timers), std::end(timers), room.lightTimer);

    // The eject: the rock-out's last pictures, then every closing picture under the fade.
    FrameSheet closing("room-closing");
    const FramePoint eject = panelButtonOnScreen(run, PanelButton::eject);
    click(run, eject.x, eject.y);
    ASSERT_TRUE(panel.closing);
    closing.add(run.frame(), "eject clicked");
    // The closing picture changes every third tick after the delay of 28 ticks.
    for (int32_t counter : {1, 2, 28, 29, 32, 35, 38, 56, 59, 74, 77, 80, 83, 86, 88}) {
        run.runTicks(counter - room.exitCounter);
        ASSERT_EQ(room.exitCounter, counter);
        closing.add(run.frame(),
                    "exit tick " + std::to_string(counter) +
                        (room.exitCounter > room.exitDelay ? ", closing picture" : ", rock-out"));
    }
    run.runTicks(1);
    ASSERT_EQ(program.screenId, 5);
    closing.add(run.frame(), "the pass that leaves the room");
    EXPECT_TRUE(matchesGolden(closing, program.silkyFont));

    // The end screen fades in, waits, and fades out after Space.
    FrameSheet end("end-screen");
    EndScreen& endScreen = program.endScreen;
    renderOnly(run);
    end.add(run.frame(), "first frame, before a tick");
    for (int32_t factor : {8, 16, 128, 240, 248}) {
        ASSERT_TRUE(run.runTicksUntil([&] { return endScreen.fadeIn >= factor; }, 40));
        end.add(run.frame(), "fading in at " + std::to_string(endScreen.fadeIn));
    }
    run.runTicks(10);
    end.add(run.frame(), "shown");
    run.key(32);
    run.drain(0);
    ASSERT_TRUE(endScreen.fadingOut);
    end.add(run.frame(), "Space: fading out from 255");
    for (int32_t factor : {247, 127, 15, 7}) {
        ASSERT_TRUE(run.runTicksUntil([&] { return endScreen.fadeOut <= factor; }, 40));
        end.add(run.frame(), "fading out at " + std::to_string(endScreen.fadeOut));
    }
    EXPECT_TRUE(program.input.quitRequested);
    EXPECT_TRUE(matchesGolden(end, program.silkyFont));
}

TEST(WholeFrames, RoomEjectWhileThePausedMusicClosesAtOnce) {
    HeadlessProgram run;
    ASSERT_TRUE(enterTheRoom(run, false));
    Program& program = *run.program;
    MainScreen& room = program.mainScreen;
    ASSERT_TRUE(climbStairs(run));
    ASSERT_TRUE(bringGuitarIntoView(run));
    ASSERT_TRUE(takeGuitar(run));
    togglePause(program.music);
    ASSERT_TRUE(run.runTicksUntil([&room] { return room.playerPanel.x == 0; }, 40));

    FrameSheet sheet("room-closing-paused");
    clickPanelButton(run, PanelButton::eject);
    for (int32_t counter : {1, 3, 30, 60}) {
        run.runTicks(counter - room.exitCounter);
        sheet.add(run.frame(), "paused, exit tick " + std::to_string(counter));
    }
    run.runTicks(1);
    EXPECT_EQ(program.screenId, 5);
    EXPECT_TRUE(matchesGolden(sheet, program.silkyFont));
}

// Old-school mode: the verb bar with every verb highlighted, the sentence line in each state,
// and a click between two buttons.
TEST(WholeFrames, VerbBarAndSentenceLine) {
    HeadlessProgram run;
    ASSERT_TRUE(enterTheRoom(run, true));
    MainScreen& room = run.program->mainScreen;
    CommandGUI& bar = room.commandBar;
    FrameSheet sheet("verb-bar");

    pointAt(run, 160, 60);
    sheet.add(run.frame(), "no verb chosen");
    for (int32_t verb = 0; verb < verbCount; ++verb) {
        const Image& button = bar.verbOff[verb];
        click(run, bar.x + verbButtons[verb].x + button.width / 2,
              verbButtons[verb].y + button.height / 2);
        ASSERT_EQ(bar.currentVerb, verb);
        sheet.add(run.frame(), std::string("verb chosen: ") + verbLabels[verb]);
    }
    const FramePoint stairs = propOnScreen(run, "stairs");
    pointAt(run, stairs.x, stairs.y);
    sheet.add(run.frame(), "Use, over the stairs");

    // A click between Look at and Pick up is a click in the room: it spends the verb.
    const int32_t gapX = (verbButtons[2].x + bar.verbOff[2].width + verbButtons[4].x) / 2;
    click(run, bar.x + gapX, 175);
    ASSERT_EQ(bar.currentVerb, noVerb);
    sheet.add(run.frame(), "a click between two buttons");

    const Image& walkButton = bar.verbOff[verbWalkTo];
    click(run, bar.x + walkButton.width / 2, verbButtons[verbWalkTo].y + walkButton.height / 2);
    pointAt(run, stairs.x, stairs.y);
    sheet.add(run.frame(), "Walk to, over the stairs");
    pointAt(run, 100, 40);
    sheet.add(run.frame(), "Walk to, over nothing");

    // Over the guitar from the ground floor, with the view at its right end.
    ASSERT_TRUE(walkTo(run, 310, 150));
    ASSERT_TRUE(walkTo(run, 310, 150));
    const Image& useButton = bar.verbOff[verbUse];
    click(run, bar.x + verbButtons[verbUse].x + useButton.width / 2,
          verbButtons[verbUse].y + useButton.height / 2);
    const FramePoint guitar = propOnScreen(run, "guitar");
    pointAt(run, guitar.x, guitar.y);
    sheet.add(run.frame(), "Use, over the guitar, " + actorCaption(room));
    EXPECT_TRUE(matchesGolden(sheet, run.program->silkyFont));
}

} // namespace
