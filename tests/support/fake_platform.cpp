/*
 * Routes the platform calls to whichever FakePlatform is alive: the constructor records itself in
 * a file-wide pointer, and each fake function reads that instance's script and writes its counters
 * and records. Opening the setup dialog adds the scripted mode and keeps the settings it was
 * given, for the pump to fill in later.
 */
#include "support/fake_platform.h"

#include <cassert>

namespace {

FakePlatform* current = nullptr;
// Set by a successful open and written by the pump, so pumping needs an open that returned true.
DisplaySettings* dialogSettings = nullptr;

bool fakeOpenSetupDialog(DisplaySettings& settings) {
    if (!current->dialogOpens) {
        return false;
    }
    settings.modes.append(current->dialogMode);
    dialogSettings = &settings;
    return true;
}

DialogOutcome fakePumpSetupDialog(bool) {
    // With dialogPumpsBeforeAnswer 2, pumps 1 and 2 answer Open and pump 3 answers; the count
    // keeps growing, so every later pump also answers.
    if (++current->dialogPumps <= current->dialogPumpsBeforeAnswer) {
        return DialogOutcome::Open;
    }
    if (current->dialogOutcome == DialogOutcome::Run) {
        dialogSettings->width = current->dialogMode.width;
        dialogSettings->height = current->dialogMode.height;
        dialogSettings->fullscreen = current->dialogFullscreen;
    }
    return current->dialogOutcome;
}

bool fakeCreateDisplay(InputState& input, int32_t width, int32_t height) {
    ++current->createdDisplays;
    input.width = width;
    input.height = height;
    // The size and depth are written even when the display is set to fail.
    input.pixelDepth = current->displayDepth;
    return !current->displayFails;
}

void fakePresentFrame(InputState& input, const uint32_t* windowBuffer, int32_t topRow,
                      int32_t bottomRow) {
    ++current->presentedFrames;
    current->lastPresentedRows = {topRow, bottomRow};
    // Copies width times height pixels, so the window buffer must hold that many.
    size_t pixels = static_cast<size_t>(input.width) * static_cast<size_t>(input.height);
    current->lastPresented.assign(windowBuffer, windowBuffer + pixels);
    input.clickPending = false;
}

void fakeWaitForMessage(InputState&, uint32_t timeoutMs) {
    current->waits.push_back(timeoutMs);
    if (current->waitMovesClock) {
        current->nowMs += timeoutMs;
    }
}

void fakePumpMessage(InputState& input) {
    if (!current->messages.empty()) {
        WindowMessage message = current->messages.front();
        current->messages.pop_front();
        windowProc(input, message);
    }
}

void fakeDestroyDisplay(InputState&) {
    ++current->destroyedDisplays;
}

uint32_t fakeTickCountMs() {
    return current->nowMs;
}

void fakeReportFatal(const char* sentence) {
    current->fatalReports.emplace_back(sentence);
}

} // namespace

FakePlatform::FakePlatform() {
    // Holds only in builds that keep asserts; a second instance would otherwise take over the
    // pointer.
    assert(current == nullptr);
    current = this;
}

FakePlatform::~FakePlatform() {
    current = nullptr;
}

PlatformCalls FakePlatform::calls() const {
    return {fakeOpenSetupDialog, fakePumpSetupDialog, fakeCreateDisplay,
            fakePresentFrame,    fakePumpMessage,     fakeWaitForMessage,
            fakeDestroyDisplay,  fakeTickCountMs,     fakeReportFatal};
}
