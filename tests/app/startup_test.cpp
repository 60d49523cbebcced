/*
 * Drives the program's whole life against a FakePlatform whose fields script the start dialog's
 * answer, the display mode, queued input messages and failures, and whose counters record displays
 * created and destroyed, frames presented and fatal reports. A run either blocks in runProgram
 * until it ends, or advances one stepRun at a time through a ProgramRun whose phase goes Dialog,
 * Running, Ended. A normal end returns status 1 and a failed start returns 0. The interface
 * archive is opened from the working directory, so some tests first switch to an empty or partly
 * packed one. The audio test calls startUp and shutDown directly.
 */
#include "app/startup.h"

#include "archive_writer.h"
#include "audio/audio_library.h"
#include "support/fake_platform.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"
#include "support/threads.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(StartUp, ANormalRunEndsWithStatusOneAfterEscape) {
    FakePlatform platform;
    platform.dialogMode = {1024, 768};
    platform.dialogFullscreen = true;
    platform.messages.push_back({MessageType::KeyDown, keyEscape});
    auto program = std::make_unique<Program>();
    EXPECT_EQ(runProgram(*program, platform.calls()), 1);
    EXPECT_EQ(platform.createdDisplays, 1);
    EXPECT_EQ(platform.destroyedDisplays, 1);
    EXPECT_EQ(program->input.width, 1024);
    EXPECT_TRUE(program->input.fullscreen) << "the dialog's choice reaches the display";
    // 3 is the largest whole factor at which the 320x200 frame fits 1024x768 (1024/320 = 3.2,
    // 768/200 = 3.84).
    EXPECT_EQ(program->geometry.frameScale, 3);
    EXPECT_EQ(program->windowBuffer, nullptr) << "released at shutdown";
    EXPECT_EQ(program->interfaceArchive.path, WString("interface.qar"));
    EXPECT_EQ(program->interfaceArchive.directory.pairs.capacity, 1) << "cleared at shutdown";
}

// The desktop's run, waiting in its own loops, and the browser's, one step per animation frame.
int runWaiting(Program& program, const PlatformCalls& platform) {
    // Exists only to give runProgram the same shape as runInSteps, so the two can be iterated as
    // one list of function pointers.
    return runProgram(program, platform);
}

// Returns -1 when the run has not ended, which fails every status expectation here, since those
// are all 0 or 1.
int runInSteps(Program& program, const PlatformCalls& platform) {
    ProgramRun run;
    // The 1000-step cap turns a run that never ends into a failed expectation instead of a hung
    // test.
    for (int step = 0; step < 1000 && run.phase != RunPhase::Ended; ++step) {
        stepRun(run, program, platform);
    }
    return run.phase == RunPhase::Ended ? run.exitStatus : -1;
}

TEST(StartUp, FailedStartsEndWithStatusZero) {
    struct Case {
        const char* what;
        bool dialogOpens;
        DialogOutcome dialogOutcome;
        DisplayMode mode;
        bool displayFails;
        int createdDisplays;
    };
    // 319 and 199 sit one pixel under the 320x200 frame on each axis. Only the failing-display
    // case reaches creation, which is why it alone counts one display.
    const Case cases[] = {
        {"dialog cancelled", true, DialogOutcome::Cancel, {640, 400}, false, 0},
        {"no display for the dialog", false, DialogOutcome::Run, {640, 400}, false, 0},
        {"mode too narrow", true, DialogOutcome::Run, {319, 200}, false, 0},
        {"mode too low", true, DialogOutcome::Run, {320, 199}, false, 0},
        {"display cannot be created", true, DialogOutcome::Run, {640, 400}, true, 1},
    };
    // Both functions decay to the same pointer type, int(*)(Program&, const PlatformCalls&), so
    // the braced list deduces as one initializer_list.
    for (auto run : {runWaiting, runInSteps}) {
        for (const Case& c : cases) {
            FakePlatform platform;
            platform.dialogOpens = c.dialogOpens;
            platform.dialogOutcome = c.dialogOutcome;
            // Two pumps before the answer make the stepped run spend steps in Dialog, so each
            // failure is reached after the dialog's own loop in both styles of run.
            platform.dialogPumpsBeforeAnswer = 2;
            platform.dialogMode = c.mode;
            platform.displayFails = c.displayFails;
            auto program = std::make_unique<Program>();
            EXPECT_EQ(run(*program, platform.calls()), 0) << c.what;
            EXPECT_EQ(platform.createdDisplays, c.createdDisplays) << c.what;
            EXPECT_EQ(platform.presentedFrames, 0) << c.what;
        }
    }
}

// In the browser the dialog stays open over many animation frames; once it is answered each
// frame is one main-loop pass, and the frame that sees the quit request is still drawn before
// shutdown.
TEST(StartUp, ARunInStepsShowsTheDialogOverManyStepsThenOnePassAStep) {
    FakePlatform platform;
    platform.dialogPumpsBeforeAnswer = 3;
    auto program = std::make_unique<Program>();
    ProgramRun run;
    for (int step = 0; step < 4; ++step) {
        stepRun(run, *program, platform.calls());
        // With three pumps before the answer, the run is still in Dialog after four steps.
        EXPECT_EQ(run.phase, RunPhase::Dialog) << "step " << step;
    }
    EXPECT_EQ(platform.createdDisplays, 0) << "nothing starts before the dialog's answer";

    // The fifth step takes the answer, leaves Dialog and creates the display, but it presents no
    // frame in that step.
    stepRun(run, *program, platform.calls());
    EXPECT_EQ(run.phase, RunPhase::Running);
    EXPECT_EQ(platform.createdDisplays, 1);
    EXPECT_EQ(platform.presentedFrames, 0);
    // Each step is one pass, which takes one message; the first shows the whole window.
    platform.messages.push_back({MessageType::MouseMove, 0, 1, 1});
    platform.messages.push_back({MessageType::MouseMove, 0, 2, 2});
    // Two queued moves and two steps: after pass 1 one message is left, after pass 2 none. nowMs
    // moves 16 ms per step, as one animation frame would.
    for (size_t pass = 1; pass <= 2; ++pass) {
        platform.nowMs += 16;
        stepRun(run, *program, platform.calls());
        EXPECT_EQ(platform.messages.size(), 2 - pass);
        EXPECT_GE(platform.presentedFrames, 1);
    }

    platform.messages.push_back({MessageType::Close});
    // The Close is taken and the run ends in this same step with status 1, the display destroyed
    // and the window buffer released.
    stepRun(run, *program, platform.calls());
    EXPECT_EQ(run.phase, RunPhase::Ended);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(platform.destroyedDisplays, 1);
    EXPECT_EQ(program->windowBuffer, nullptr) << "released at shutdown";
    // After one more step on an ended run, the presented count must not grow.
    const int presented = platform.presentedFrames;
    platform.nowMs += 16;
    stepRun(run, *program, platform.calls());
    EXPECT_EQ(platform.presentedFrames, presented) << "an ended run stays ended";
}

// A start that fails for want of a display tells the person why; Cancel says nothing.
TEST(StartUp, AFailedStartSaysWhatFailed) {
    struct Case {
        bool dialogOpens;
        DialogOutcome dialogOutcome;
        DisplayMode mode;
        const char* report; // nullptr: nothing is said
    };
    const Case cases[] = {
        {true, DialogOutcome::Cancel, {640, 400}, nullptr},
        {false, DialogOutcome::Run, {640, 400}, "display: cannot open"},
        {true,
         DialogOutcome::Run,
         {319, 200},
         "display: 319x200 is smaller than the 320x200 frame"},
        {true,
         DialogOutcome::Run,
         {320, 199},
         "display: 320x199 is smaller than the 320x200 frame"},
    };
    // No case sets displayFails, so each report here comes from the dialog or from the mode check.
    for (const Case& c : cases) {
        FakePlatform platform;
        platform.dialogOpens = c.dialogOpens;
        platform.dialogOutcome = c.dialogOutcome;
        platform.dialogMode = c.mode;
        auto program = std::make_unique<Program>();
        EXPECT_EQ(runProgram(*program, platform.calls()), 0);
        std::vector<std::string> expected;
        if (c.report != nullptr) {
            expected.emplace_back(c.report);
        }
        EXPECT_EQ(platform.fatalReports, expected);
    }
}

TEST(StartUp, WithoutTheInterfaceArchiveNoDisplayOpens) {
    TempDir empty;
    // The archive is looked up relative to the working directory, so an empty one makes the start
    // fail with a report before any display exists.
    CurrentDirectory inEmpty(empty.path);
    FakePlatform platform;
    platform.messages.push_back({MessageType::KeyDown, keyEscape});
    auto program = std::make_unique<Program>();
    EXPECT_EQ(runProgram(*program, platform.calls()), 0);
    EXPECT_EQ(platform.fatalReports, std::vector<std::string>{"interface.qar: cannot open"});
    EXPECT_EQ(platform.createdDisplays, 0);
}

// An interface archive in `directory` holding the named entries of the built one.
void packPartOfTheInterfaceArchive(const TempDir& directory, std::vector<const char*> names) {
    PackArchive built;
    ASSERT_TRUE(built.open("interface.qar"));
    ArchiveWriter writer;
    std::string directoryText;
    for (const char* name : names) {
        ByteBuffer bytes;
        ASSERT_TRUE(loadByName(built, name, bytes)) << name;
        StoredBlob blob;
        // addBlob fills `blob` with where the bytes were stored, and directoryLine turns that into
        // the entry's line. finish then writes the collected directory.
        ASSERT_TRUE(writer.addBlob(bytes.data.get(), static_cast<size_t>(bytes.lengthBytes), blob));
        directoryText += directoryLine(name, blob);
    }
    ASSERT_TRUE(writer.finish(directoryText));
    writeFileBytes(directory.file("interface.qar"), writer.bytes);
}

TEST(StartUp, AFontThatCannotLoadEndsTheStartBeforeTheDisplay) {
    struct Case {
        std::vector<const char*> entries;
        const char* message;
    };
    // Each case lacks one file a font needs, and only the first failure is reported. The second
    // case also lacks both mosaic entries, yet reports only c64font.fnt. A missing page picture is
    // reported under its .fnt name.
    const Case cases[] = {
        {{"c64font.fnt", "c64font_0.png", "silkywonderland_0.png", "sfintermosaic.fnt",
          "sfintermosaic_0.png"},
         "silkywonderland.fnt: cannot load"},
        {{"c64font.fnt", "silkywonderland.fnt", "silkywonderland_0.png"},
         "c64font.fnt: cannot load"},
        {{"c64font.fnt", "c64font_0.png", "silkywonderland.fnt", "silkywonderland_0.png",
          "sfintermosaic.fnt"},
         "sfintermosaic.fnt: cannot load"},
    };
    for (const Case& c : cases) {
        TempDir directory;
        // Packed while still in the original directory, because the helper reads the built archive
        // from there.
        packPartOfTheInterfaceArchive(directory, c.entries);
        CurrentDirectory inside(directory.path);
        FakePlatform platform;
        auto program = std::make_unique<Program>();
        EXPECT_EQ(runProgram(*program, platform.calls()), 0);
        EXPECT_EQ(platform.fatalReports, std::vector<std::string>{c.message});
        EXPECT_EQ(platform.createdDisplays, 0);
    }
}

TEST(StartUp, TheThreeFontsComeFromTheArchive) {
    FakePlatform platform;
    platform.messages.push_back({MessageType::Close});
    auto program = std::make_unique<Program>();
    ASSERT_EQ(runProgram(*program, platform.calls()), 1);
    // All three fonts must have a loaded atlas, a positive advance for 'A' and fixedAdvance -1.
    for (const BitmapFont* font : {&program->c64Font, &program->silkyFont, &program->mosaicFont}) {
        EXPECT_GT(font->atlas.width, 0);
        EXPECT_GT(font->glyphs[uint8_t{'A'}].xadvance, 0);
        EXPECT_EQ(font->fixedAdvance, -1);
    }
    EXPECT_EQ(program->c64Font.glyphs[uint8_t{'a'}].height, 8) << "the boot screen's line spacing";
}

// The build packs music.qar beside the program; SDL's dummy driver is the sound card.
TEST(StartUp, TheAudioRunsFromStartUpToShutdown) {
    if (!haveThreads) {
        GTEST_SKIP() << "no audio device in this build";
    }
    // Set before startUp so that the audio started there opens SDL's dummy driver.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    FakePlatform platform;
    auto program = std::make_unique<Program>();
    ASSERT_TRUE(startUp(*program, platform.calls()));
    Bytes wav = makeWav16({0, 0}, 1, audio::outputRateHz);
    EXPECT_NE(audio::streamCreateFile(wav.data(), wav.size()), 0u) << "the device is ready";
    shutDown(*program, platform.calls());
    // free() returns false when nothing is initialised, so false here shows shutDown already
    // released the library.
    EXPECT_FALSE(audio::free()) << "shutdown released it";
}

TEST(StartUp, TheSmallestFrameSizedDisplayRuns) {
    FakePlatform platform;
    // 320x200 is the smallest mode accepted; one pixel less on either axis fails the start.
    platform.dialogMode = {320, 200};
    platform.messages.push_back({MessageType::Close});
    auto program = std::make_unique<Program>();
    EXPECT_EQ(runProgram(*program, platform.calls()), 1);
    // Exactly one frame: the pass that takes the Close still draws before shutdown.
    EXPECT_EQ(platform.presentedFrames, 1);
}

} // namespace
