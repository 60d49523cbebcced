// A scripted platform for tests: a clock the test sets, window messages the test queues, a
// desktop of a chosen size, and a record of every presented frame and every wait (which returns
// at once: only the test moves the clock, or the wait when asked to). One instance at a time.
#pragma once

#include "platform/display.h"
#include "platform/window_message.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct FakePlatform {
    uint32_t nowMs = 0;
    bool dialogOpens = true;                          // false: no display for the dialog
    DialogOutcome dialogOutcome = DialogOutcome::Run; // what the setup dialog answers
    int dialogPumpsBeforeAnswer = 0;                  // pumps that find the dialog still open
    DisplayMode dialogMode{640, 400};                 // the mode chosen on Run
    bool dialogFullscreen = false;
    int dialogPumps = 0;
    bool displayFails = false;
    int32_t displayDepth = 32;
    std::deque<WindowMessage> messages; // taken one per pumpMessage
    int createdDisplays = 0;
    int destroyedDisplays = 0;
    int presentedFrames = 0;
    std::vector<uint32_t> lastPresented; // copy of the window buffer at the last present
    struct Rows {
        int32_t top;
        int32_t bottom;
    } lastPresentedRows{0, 0};        // the window rows the last present showed
    std::vector<uint32_t> waits;      // the timeout of every waitForMessage, in milliseconds
    bool waitMovesClock = false;      // a wait moves the clock on by its whole timeout
    std::vector<std::string> fatalReports; // every sentence handed to reportFatal

    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    PlatformCalls calls() const;

    void key(uint16_t code) { messages.push_back({MessageType::KeyDown, code}); }
    void click(int32_t x, int32_t y) {
        messages.push_back({MessageType::ButtonDown, 0, x, y});
        messages.push_back({MessageType::ButtonUp, 0, x, y});
    }
};
