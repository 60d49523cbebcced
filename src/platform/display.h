// The program's contact with the display: the window, its presentation, the message pump and
// the millisecond clock. Only the platform layer knows which library stands behind these.
// Main thread only.
#pragma once

#include "platform/input_state.h"
#include "platform/setup_dialog.h"

#include <cstdint>

// Opens the window ("rkWindow", centred on the primary display) with a client area of
// width x height, or in exclusive fullscreen at that display mode when input.fullscreen is set,
// and prepares presentation. Fills the display fields of the record. False on failure.
bool createDisplay(InputState& input, int32_t width, int32_t height);

// Converts the window rows from topRow up to (not including) bottomRow of the window buffer
// (width x height words 0xAARRGGBB) to the display's depth and shows them; the other rows keep
// what they show. Clears clickPending. Paced by the display's refresh.
void presentFrame(InputState& input, const uint32_t* windowBuffer, int32_t topRow,
                  int32_t bottomRow);

// Takes at most one message from the queue, without waiting, and hands it to windowProc.
void pumpMessage(InputState& input);

// Waits until a message is queued, timeoutMs have passed or, while the window shows, the
// display's next refresh comes, whichever is first; returns at once when a message is waiting.
void waitForMessage(InputState& input, uint32_t timeoutMs);

// Ends a waitForMessage early, or makes the next one return at once; the only call here that
// any thread may make. The message it queues is one the program does not react to.
void wakeMessageWait();

// Releases the window and presentation objects; harmless when there are none.
void destroyDisplay(InputState& input);

// The millisecond tick count since the platform started; 32-bit, wrapping.
uint32_t tickCountMs();

// Tells the person why the program cannot start, in one sentence such as
// "interface.qar: cannot open": one line on standard error and, on Windows, where a program
// started from Explorer has no console, the same sentence in a message box (returns when it is
// closed).
void reportFatal(const char* sentence);

// The platform's operations as a table, so that the main loop and start-up can run on the real
// display or, in tests, on a scripted clock, scripted messages and a captured frame.
struct PlatformCalls {
    bool (*openSetupDialog)(DisplaySettings& settings);
    DialogOutcome (*pumpSetupDialog)(bool waitForEvent);
    bool (*createDisplay)(InputState& input, int32_t width, int32_t height);
    void (*presentFrame)(InputState& input, const uint32_t* windowBuffer, int32_t topRow,
                         int32_t bottomRow);
    void (*pumpMessage)(InputState& input);
    void (*waitForMessage)(InputState& input, uint32_t timeoutMs);
    void (*destroyDisplay)(InputState& input);
    uint32_t (*tickCountMs)();
    void (*reportFatal)(const char* sentence);
};

extern const PlatformCalls realPlatform;
