/*
 * Start-up is split around the setup dialog so that the blocking desktop run and the stepping
 * browser run share the same halves: beginStartUp opens the dialog, and finishStartUp does
 * everything that needs its answer. finishStartUp first checks the chosen size and loads the
 * archive and the fonts, then creates the display, sizes the window buffer and geometry from the
 * size the display reports, and finally starts audio, loads the screens and starts the tick clock.
 * startUp waits on the dialog in one call, while stepRun pumps it once per step. Both paths end in
 * shutDown after a quit.
 */
#include "app/startup.h"

#include "app/main_loop.h"

#include <algorithm>
#include <cstdio>

bool beginStartUp(Program& program, const PlatformCalls& platform) {
    // The display mode and the fullscreen choice come from the setup dialog.
    program.displaySettings.modes = GrowArray<DisplayMode>(10);
    if (!platform.openSetupDialog(program.displaySettings)) {
        platform.reportFatal("display: cannot open");
        return false;
    }
    return true;
}

bool finishStartUp(Program& program, const PlatformCalls& platform) {
    InputState& input = program.input;
    const DisplaySettings& settings = program.displaySettings;

    // Smaller modes cannot hold the frame: the enlargement would write outside the window.
    if (settings.width < frameWidth || settings.height < frameHeight) {
        char sentence[96];
        // snprintf cuts the sentence at 96 bytes, so unusually long numbers shorten the message
        // rather than overrun it.
        std::snprintf(sentence, sizeof sentence, "display: %dx%d is smaller than the %dx%d frame",
                      settings.width, settings.height, frameWidth, frameHeight);
        platform.reportFatal(sentence);
        return false;
    }

    // Every picture, font and sound of the screens comes from the interface archive.
    if (!program.interfaceArchive.open("interface.qar")) {
        platform.reportFatal("interface.qar: cannot open");
        return false;
    }

    struct FontFiles {
        BitmapFont& font;
        const char* description;
        const char* atlas;
    };
    const FontFiles fonts[] = {
        {program.c64Font, "c64font.fnt", "c64font_0.png"},
        {program.silkyFont, "silkywonderland.fnt", "silkywonderland_0.png"},
        {program.mosaicFont, "sfintermosaic.fnt", "sfintermosaic_0.png"},
    };
    for (const FontFiles& f : fonts) {
        if (!loadFont(program.interfaceArchive, f.font, f.description, f.atlas)) {
            char sentence[64];
            // The longest description, "silkywonderland.fnt" plus ": cannot load", is 32
            // characters, well inside 64.
            std::snprintf(sentence, sizeof sentence, "%s: cannot load", f.description);
            platform.reportFatal(sentence);
            return false;
        }
    }

    input.fullscreen = settings.fullscreen;
    // This is only a placeholder scale; computeFrameGeometry replaces it once the display's real
    // size is known.
    program.geometry.frameScale = 1;
    if (!platform.createDisplay(input, settings.width, settings.height)) {
        return false;
    }

    // The buffer uses the size the display reports in input, not the dialog's size, since
    // presentChanges enlarges into it with input.width as the row length.
    size_t pixels = static_cast<size_t>(input.width) * static_cast<size_t>(input.height);
    program.windowBuffer = std::make_unique<uint32_t[]>(pixels);
    std::fill_n(program.windowBuffer.get(), pixels, 0u);
    program.geometry = computeFrameGeometry(input.width, input.height);

    // Without the music archive or a sound device the program runs silent.
    startAudio(program.music);

    // The screens' pictures and sounds; whatever fails to load is simply missing when drawn.
    program.cracktro.load(platform.tickCountMs());
    program.mainScreen.load(program.interfaceArchive);
    loadImage(program.interfaceArchive, program.endScreen.picture, "endscreen.png");

    // The clock starts after all loading, because runLoopPass runs one tick for every elapsed
    // period with no cap; starting it earlier would let the load time produce a burst of catch-up
    // ticks.
    program.lastTickMs = platform.tickCountMs();
    return true;
}

// The dialog is pumped, waiting for its events, until it is answered; Cancel ends the run
// quietly.
bool startUp(Program& program, const PlatformCalls& platform) {
    if (!beginStartUp(program, platform)) {
        return false;
    }
    DialogOutcome outcome;
    do {
        outcome = platform.pumpSetupDialog(true);
    } while (outcome == DialogOutcome::Open);
    // On Cancel the && skips finishStartUp, so nothing past the dialog is touched.
    return outcome == DialogOutcome::Run && finishStartUp(program, platform);
}

void shutDown(Program& program, const PlatformCalls& platform) {
    program.windowBuffer.reset();
    stopAudio(program.music);
    platform.destroyDisplay(program.input);
    program.interfaceArchive.clear();
    program.displaySettings.modes = GrowArray<DisplayMode>(0);
}

int runProgram(Program& program, const PlatformCalls& platform) {
    if (!startUp(program, platform)) {
        // This also runs after a cancel or a failed beginStartUp, when no display was ever
        // created.
        platform.destroyDisplay(program.input);
        return 0;
    }
    return runStartedProgram(program, platform);
}

int runStartedProgram(Program& program, const PlatformCalls& platform) {
    runMainLoop(program, platform);
    shutDown(program, platform);
    return 1;
}

void stepRun(ProgramRun& run, Program& program, const PlatformCalls& platform) {
    switch (run.phase) {
    case RunPhase::Starting:
        run.phase = beginStartUp(program, platform) ? RunPhase::Dialog : RunPhase::Ended;
        break;
    case RunPhase::Dialog:
        // Passing false makes the pump return at once, so one step never blocks the page.
        switch (platform.pumpSetupDialog(false)) {
        case DialogOutcome::Open:
            break;
        case DialogOutcome::Cancel:
            run.phase = RunPhase::Ended;
            break;
        case DialogOutcome::Run:
            if (finishStartUp(program, platform)) {
                run.phase = RunPhase::Running;
            } else {
                // As in runProgram's failure path, exitStatus stays 0.
                platform.destroyDisplay(program.input);
                run.phase = RunPhase::Ended;
            }
            break;
        }
        break;
    case RunPhase::Running:
        // The pass's result is ignored: the browser paces steps by its animation frames, not by
        // waitForMessage.
        runLoopPass(program, platform);
        if (program.input.quitRequested) {
            // Shutdown runs in the same step that sees the quit, so the Ended phase has nothing
            // left to do.
            shutDown(program, platform);
            run.exitStatus = 1;
            run.phase = RunPhase::Ended;
        }
        break;
    case RunPhase::Ended:
        break;
    }
}
