// Start-up and shutdown in their fixed orders, and the whole run between them. The desktop's
// entry calls runProgram, which waits in loops of its own; the browser's entry calls stepRun
// once per animation frame, since a page must never wait. The headless tests call both with a
// scripted platform. Main thread.
#pragma once

#include "app/program.h"
#include "platform/display.h"

// The start-up steps up to the setup dialog: a fresh mode list, and the dialog opened. False
// when no display could be reached (the reason handed to the platform's reportFatal).
bool beginStartUp(Program& program, const PlatformCalls& platform);

// The start-up steps after the dialog's Run, from the interface archive to the first tick
// time; false when an essential one failed (its reason handed to the platform's reportFatal).
bool finishStartUp(Program& program, const PlatformCalls& platform);

// Runs every start-up step, waiting for the dialog's answer; false when the dialog was
// cancelled or an essential step failed.
bool startUp(Program& program, const PlatformCalls& platform);

// Releases the window buffer, the display, the interface archive's entries and the dialog's
// mode list, in the shutdown order.
void shutDown(Program& program, const PlatformCalls& platform);

// Start-up, the main loop and shutdown. Returns the exit status: 1 after a normal run, 0 when
// start-up failed.
int runProgram(Program& program, const PlatformCalls& platform);

// The part of a run after a successful start-up: the main loop until a quit request, then
// shutdown. Returns 1, the exit status of a normal run.
int runStartedProgram(Program& program, const PlatformCalls& platform);

// The same run in steps that never wait: the dialog opens, is pumped once per step until it
// is answered, then each step is one main-loop pass, until shutdown has run.
enum class RunPhase { Starting, Dialog, Running, Ended };

struct ProgramRun {
    RunPhase phase = RunPhase::Starting;
    int exitStatus = 0; // once Ended: 1 after a normal run, 0 when start-up failed
};

void stepRun(ProgramRun& run, Program& program, const PlatformCalls& platform);
