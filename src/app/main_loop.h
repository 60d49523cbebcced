// The main loop: one pass takes a message, hands the keys, a pending click and the due ticks
// to the active screen, renders it and presents the rows of the enlarged frame that changed.
// Between passes that presented nothing it waits for the next message, tick or refresh rather
// than spinning; tickPeriodMs alone paces the simulation. Main thread only.
#pragma once

#include "app/program.h"
#include "platform/display.h"

// The screen object that screenId selects.
GUIElement& activeScreen(Program& program);

// One pass; true when it presented a picture. Nothing is drawn while the window is hidden or
// minimised, and a frame equal to the one shown is not presented again unless the window asks
// for its whole picture.
bool runLoopPass(Program& program, const PlatformCalls& platform);

// Milliseconds from `nowMs` until the next tick is due; 0 when one is due now.
uint32_t msUntilNextTick(const Program& program, uint32_t nowMs);

// Passes until quitRequested is set.
void runMainLoop(Program& program, const PlatformCalls& platform);
