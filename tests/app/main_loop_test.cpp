/*
 * Tests of one pass of the main loop and of the whole loop, run against a fake platform. The
 * fixture installs two recording screens that write into one shared journal, so the order of calls
 * across screens shows. It sets up a 640×400 window over a frame enlarged twice, with a 10 ms tick
 * period. The tests cover the order of keys, click, ticks and render within a pass, tick catch-up
 * and the clock wrap, presenting only changed rows, hidden windows, the wait until the next tick,
 * and when audio notifications are delivered.
 */
#include "app/main_loop.h"

#include "audio/audio_library.h"
#include "support/fake_platform.h"
#include "support/sound_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A screen that writes down every call it gets, and can act on a key or a tick.
struct RecordingScreen : GUIElement {
    // The prefix of every journal entry, so entries from the two screens can be told apart.
    std::string name;
    // Owned by the fixture; both screens push into this same vector.
    std::vector<std::string>& journal;
    // Run after the call has been journalled, so a switch or a quit made here appears after the
    // call that caused it.
    std::function<void()> onKeyAction;
    std::function<void()> onTickAction;

    RecordingScreen(std::string screenName, std::vector<std::string>& sharedJournal)
        : name(std::move(screenName)), journal(sharedJournal) {}

    bool onClick(int32_t x, int32_t y) override {
        journal.push_back(name + ".click " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    bool onKey(uint16_t code) override {
        journal.push_back(name + ".key " + std::to_string(code));
        if (onKeyAction) {
            onKeyAction();
        }
        // Every key counts as consumed.
        return true;
    }
    void render() override { journal.push_back(name + ".render"); }
    void tick() override {
        journal.push_back(name + ".tick");
        if (onTickAction) {
            onTickAction();
        }
    }
};

class MainLoop : public testing::Test {
  protected:
    FakePlatform platform;
    std::unique_ptr<Program> program = std::make_unique<Program>();
    std::vector<std::string> journal;
    RecordingScreen first{"first", journal};
    RecordingScreen second{"second", journal};

    void SetUp() override {
        // The tests show the first screen answering by default, and the second one after screenId
        // is set to 2.
        program->screens[0] = &first;
        program->screens[1] = &second;
        program->input.width = 640;
        program->input.height = 400;
        // The frame is shown enlarged twice, so window (100, 60) reaches a screen as frame (50,
        // 30).
        program->geometry = computeFrameGeometry(640, 400);
        program->windowBuffer = std::make_unique<uint32_t[]>(640 * 400);
        program->tickPeriodMs = 10;
    }

    void pass() { runLoopPass(*program, platform.calls()); }

    int ticksIn(const std::vector<std::string>& entries) const {
        int ticks = 0;
        for (const std::string& entry : entries) {
            ticks += entry.ends_with(".tick") ? 1 : 0;
        }
        return ticks;
    }
};

TEST_F(MainLoop, ElapsedEqualToThePeriodRunsNoTickOneMoreRunsOne) {
    struct Case {
        uint32_t elapsedMs;
        int ticks;
    };
    // A tick runs only while more than a period has passed since lastTickMs. With 10 ms elapsed
    // there is none, 11 gives one, 20 still gives one and 21 gives two.
    for (Case c : {Case{9, 0}, Case{10, 0}, Case{11, 1}, Case{20, 1}, Case{21, 2}}) {
        journal.clear();
        program->lastTickMs = 5000;
        platform.nowMs = 5000 + c.elapsedMs;
        pass();
        EXPECT_EQ(ticksIn(journal), c.ticks) << c.elapsedMs << " ms elapsed";
    }
}

TEST_F(MainLoop, AStallRunsEveryMissedTickBeforeTheNextFrame) {
    program->lastTickMs = 0;
    platform.nowMs = 1000;
    pass();
    // Each tick moves lastTickMs on by one period. After 99 ticks it stands at 990, and the 10 ms
    // left are not more than the period.
    EXPECT_EQ(ticksIn(journal), 99);
    EXPECT_EQ(journal.back(), "first.render");
    EXPECT_EQ(program->lastTickMs, 990u) << "the remaining 10 ms count toward the next pass";

    journal.clear();
    platform.nowMs = 1001;
    pass();
    EXPECT_EQ(ticksIn(journal), 1);
}

TEST_F(MainLoop, TicksContinueEvenlyAcrossTheClockWrap) {
    // 256 ms before the 32-bit millisecond clock wraps. With one pass per millisecond the gaps
    // must stay 10 ms through the wrap, as unsigned subtraction keeps them.
    program->lastTickMs = 0xFFFFFF00u;
    std::vector<uint32_t> tickTimes;
    first.onTickAction = [&] { tickTimes.push_back(program->lastTickMs); };
    for (uint32_t ms = 0; ms <= 1000; ++ms) {
        platform.nowMs = 0xFFFFFF00u + ms;
        pass();
    }
    ASSERT_EQ(tickTimes.size(), 99u);
    for (size_t i = 1; i < tickTimes.size(); ++i) {
        EXPECT_EQ(tickTimes[i] - tickTimes[i - 1], 10u);
    }
    EXPECT_LT(tickTimes.back(), 0x1000u) << "the ticks went on past the wrap";
}

TEST_F(MainLoop, KeysClickTicksAndRenderComeInThisOrderToOneScreen) {
    // A key message delivered and journalled in its own pass, before the journal is cleared.
    platform.key(32);
    pass(); // the key message
    platform.click(100, 60);
    // The press alone sends no click; the click reaches the screen when the button is released.
    pass(); // the press
    journal.clear();
    // Exactly 11 ms after lastTickMs, so the release pass runs one tick.
    program->lastTickMs = platform.nowMs;
    platform.nowMs += 11;
    program->input.keyQueue.append(89);
    pass(); // the release: the queued key, the click, a tick, the render
    EXPECT_EQ(journal, (std::vector<std::string>{"first.key 89", "first.click 50,30", "first.tick",
                                                 "first.render"}));
    EXPECT_FALSE(program->input.clickPending);
}

TEST_F(MainLoop, KeysQueuedInOnePassAllReachTheScreenActiveWhenItBegan) {
    // A switch made while handling the first key does not move the remaining queued keys, or this
    // pass's render, to the new screen.
    first.onKeyAction = [&] { program->screenId = 2; };
    program->input.keyQueue.append(78);
    program->input.keyQueue.append(89);
    pass();
    EXPECT_EQ(journal, (std::vector<std::string>{"first.key 78", "first.key 89", "first.render"}));
    EXPECT_EQ(program->input.keyQueue.count, 0);

    journal.clear();
    pass();
    EXPECT_EQ(journal, (std::vector<std::string>{"second.render"}));
}

TEST_F(MainLoop, ATickThatSwitchesIsFollowedByTheRestOfThePassOnTheOldScreen) {
    // At 35 ms, three ticks run (10, 20, 30) and all go to the first screen, though the first tick
    // switched away.
    first.onTickAction = [&] { program->screenId = 2; };
    program->lastTickMs = 0;
    platform.nowMs = 35;
    pass();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"first.tick", "first.tick", "first.tick", "first.render"}));
}

TEST_F(MainLoop, ATickThatChangesThePeriodGovernsTheNextComparison) {
    // The first tick runs at 50 ms and leaves lastTickMs at 10. The 40 ms left are then compared
    // against the new 75 ms period.
    first.onTickAction = [&] { program->tickPeriodMs = 75; };
    program->lastTickMs = 0;
    platform.nowMs = 50;
    pass();
    EXPECT_EQ(ticksIn(journal), 1) << "after the first tick 40 ms remain, less than 75";
}

TEST_F(MainLoop, EscapeEndsTheRunAfterThePassIsPresented) {
    // Escape ends runMainLoop after one presented frame, and the screen never sees it as a key.
    platform.messages.push_back({MessageType::KeyDown, keyEscape});
    runMainLoop(*program, platform.calls());
    EXPECT_EQ(platform.presentedFrames, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first.render"}));
}

// A screen that paints the given frame pixels.
struct PaintingScreen : GUIElement {
    Program& program;
    std::vector<std::pair<FramePoint, uint32_t>> pixels;
    explicit PaintingScreen(Program& owner) : program(owner) {}
    void render() override {
        for (const auto& [at, colour] : pixels) {
            program.framebuffer.at(at.x, at.y) = colour;
        }
    }
};

TEST_F(MainLoop, APassPresentsOnlyTheWindowRowsOfFrameRowsThatChanged) {
    PaintingScreen painter(*program);
    program->screens[0] = &painter;
    struct Step {
        const char* what;
        std::vector<std::pair<FramePoint, uint32_t>> pixels;
        std::vector<WindowMessage> messages;
        bool presents;
        // top and bottom are window rows; bottom is one past the last, so frame row r maps to rows
        // 2r up to 2r + 2.
        int32_t top, bottom; // the window rows presented (the frame is twice enlarged)
    };
    const uint32_t red = 0xFFFF0000, blue = 0xFF0000FF;
    // Frame rows 7 and 50 both changed in the third step (the old pixel is gone, a new one
    // appears), giving window rows 14 to 102. The span reaches from the first changed row to the
    // last, rows in between included.
    const Step steps[] = {
        {"the first pass shows the whole window", {{{5, 7}, red}}, {}, true, 0, 400},
        {"the same frame again", {{{5, 7}, red}}, {}, false, 0, 0},
        {"a pixel moves to row 50", {{{5, 50}, red}}, {}, true, 14, 102},
        {"a colour changes in row 50", {{{5, 50}, blue}}, {}, true, 100, 102},
        {"rows 10 and 150 change", {{{5, 10}, red}, {{5, 150}, red}}, {}, true, 20, 302},
        {"a pointer move that changes nothing", {{{5, 10}, red}, {{5, 150}, red}},
         {{MessageType::MouseMove, 0, 3, 3}}, false, 0, 0},
        {"the window asks for its whole picture", {{{5, 10}, red}, {{5, 150}, red}},
         {{MessageType::Shown}}, true, 0, 400},
        {"the last row changes", {{{319, 199}, red}}, {}, true, 20, 400},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        painter.pixels = step.pixels;
        platform.messages.assign(step.messages.begin(), step.messages.end());
        const int presentedBefore = platform.presentedFrames;
        // Reset so that a pass that presents nothing must leave 0, 0.
        platform.lastPresentedRows = {0, 0};
        EXPECT_EQ(runLoopPass(*program, platform.calls()), step.presents);
        EXPECT_EQ(platform.presentedFrames - presentedBefore, step.presents ? 1 : 0);
        EXPECT_EQ(platform.lastPresentedRows.top, step.top);
        EXPECT_EQ(platform.lastPresentedRows.bottom, step.bottom);
    }
    // What the window shows is the last frame, enlarged, wherever it was presented from.
    EXPECT_EQ(platform.lastPresented[399 * 640 + 639], red);
    // Frame pixel (5, 10), which the last frame no longer paints.
    EXPECT_EQ(platform.lastPresented[20 * 640 + 10], 0u);
    EXPECT_EQ(platform.lastPresented[300 * 640 + 10], 0u);
}

// While the window is hidden or minimised the ticks go on and nothing is drawn; shown again,
// the whole window is presented at once.
TEST_F(MainLoop, AHiddenWindowTicksButDrawsNothingAndGetsItsWholePictureBack) {
    pass();
    ASSERT_EQ(platform.presentedFrames, 1);
    platform.messages.push_back({MessageType::Hidden});
    platform.nowMs = 35;
    journal.clear();
    // A hidden window makes the pass return false: 35 ms of ticks run, but there is no render and
    // no present.
    EXPECT_FALSE(runLoopPass(*program, platform.calls()));
    EXPECT_EQ(journal, (std::vector<std::string>{"first.tick", "first.tick", "first.tick"}));
    EXPECT_EQ(platform.presentedFrames, 1);

    platform.messages.push_back({MessageType::Shown});
    journal.clear();
    // No time has passed, so the Shown pass renders once without a tick and presents all 400 rows.
    EXPECT_TRUE(runLoopPass(*program, platform.calls()));
    EXPECT_EQ(journal, (std::vector<std::string>{"first.render"}));
    EXPECT_EQ(platform.lastPresentedRows.top, 0);
    EXPECT_EQ(platform.lastPresentedRows.bottom, 400);
}

TEST(MainLoopWait, TheNextTickIsDueOnePeriodAndAMillisecondAfterTheLast) {
    Program program;
    program.tickPeriodMs = 75;
    program.lastTickMs = 0xFFFFFFF0u; // the clock wraps in between
    struct Case {
        uint32_t nowMs;
        uint32_t waitMs;
    };
    // The tick is due at lastTickMs + 75 + 1, which wraps to 60. From 0xFFFFFFF0 that is 76 ms
    // away, from 0xFFFFFFFF it is 61, and from 59 it is 1. At 60 or any later time the wait is 0.
    for (Case c : {Case{0xFFFFFFF0u, 76}, Case{0xFFFFFFFFu, 61}, Case{59, 1}, Case{60, 0},
                   Case{500, 0}}) {
        EXPECT_EQ(msUntilNextTick(program, c.nowMs), c.waitMs) << c.nowMs;
    }
}

// The loop never spins: after a pass that presented nothing it waits until the next tick is
// due (the fake's wait moves its clock on by the whole timeout).
TEST_F(MainLoop, BetweenUnchangedFramesTheLoopWaitsForTheNextTick) {
    // Each wait moves the fake clock on by its whole timeout. The first wait of 11 reaches the
    // first tick; after it lastTickMs is 10 and the clock reads 11, so every later wait is 10.
    platform.waitMovesClock = true;
    int ticks = 0;
    first.onTickAction = [&] {
        if (++ticks == 5) {
            program->input.quitRequested = true;
        }
    };
    runMainLoop(*program, platform.calls());
    EXPECT_EQ(platform.presentedFrames, 1);
    EXPECT_EQ(platform.waits, (std::vector<uint32_t>{11, 10, 10, 10, 10}));
    EXPECT_EQ(ticksIn(journal), 5);
    EXPECT_EQ(journal.size(), 5u + 7u) << "five ticks and seven renders: one pass per tick";
}

TEST_F(MainLoop, TheRenderedFrameIsPresentedEnlarged) {
    PaintingScreen painter(*program);
    painter.pixels = {{{319, 199}, 0xFF123456}};
    program->screens[0] = &painter;
    pass();
    ASSERT_EQ(platform.lastPresented.size(), 640u * 400u);
    // The frame's last pixel covers a 2×2 block of the window, and the pixel diagonally beyond
    // that block stays black.
    EXPECT_EQ(platform.lastPresented[399 * 640 + 639], 0xFF123456u);
    EXPECT_EQ(platform.lastPresented[398 * 640 + 638], 0xFF123456u);
    EXPECT_EQ(platform.lastPresented[397 * 640 + 637], 0u);
}

// Counts the end-sync callbacks, and records how many window messages were still queued when the
// last one ran.
struct Delivery {
    const FakePlatform* platform;
    int calls = 0;
    size_t messagesWaiting = 0;
};

void recordDelivery(uint32_t, uint32_t, void* user) {
    Delivery& delivery = *static_cast<Delivery*>(user);
    ++delivery.calls;
    // Read inside the callback, so it shows whether the message pump had run yet.
    delivery.messagesWaiting = delivery.platform->messages.size();
}

TEST_F(MainLoop, AudioNotificationsRunAtTheStartOfAPassBeforeTheMessagePump) {
    ASSERT_TRUE(audio::initOffline(audio::outputRateHz));
    // Three samples, so rendering 10 output frames plays the stream to its end and sets off its
    // end sync.
    Bytes wav = makeWav16({100, 200, 300}, 1, audio::outputRateHz);
    uint32_t stream = audio::streamCreateFile(wav.data(), wav.size());
    Delivery delivery{&platform};
    audio::channelSetSync(stream, audio::SyncType::end, recordDelivery, &delivery);
    audio::channelPlay(stream, false);
    int16_t out[2 * 10];
    audio::renderOffline(out, 10);
    platform.key('A');

    pass();
    EXPECT_EQ(delivery.calls, 1);
    // The 'A' message was still waiting, so the notification was delivered before the messages
    // were pumped.
    EXPECT_EQ(delivery.messagesWaiting, 1u);
    pass();
    // A second pass delivers the same notification no more than once.
    EXPECT_EQ(delivery.calls, 1);
    audio::free();
}

} // namespace
