/*
 * Turns each window message into changes on the shared InputState: a close or Escape asks to quit,
 * a move stores the three rectangles, other keys are queued, pointer messages record position and
 * button state, and hiding or showing sets the hidden flag.
 */
#include "platform/window_message.h"

namespace {

// Pointer positions are carried as two unsigned 16-bit halves, as on the original platform.
void takePointer(InputState& input, const WindowMessage& message) {
    // The cast keeps only the low 16 bits, so a position of -1 becomes 65535 before it is stored.
    input.mouseX = static_cast<uint16_t>(message.x);
    input.mouseY = static_cast<uint16_t>(message.y);
}

} // namespace

void windowProc(InputState& input, const WindowMessage& message) {
    switch (message.type) {
    case MessageType::Close:
        input.quitRequested = true;
        break;
    case MessageType::Move:
        input.windowRect = message.windowRect;
        input.clientRect = message.clientRect;
        input.clientScreenRect = message.clientScreenRect;
        break;
    case MessageType::KeyDown:
        // Escape ends the program and never reaches a screen.
        if (message.keyCode == keyEscape) {
            input.quitRequested = true;
        } else {
            input.keyQueue.append(message.keyCode);
        }
        break;
    case MessageType::MouseMove:
        takePointer(input, message);
        break;
    case MessageType::ButtonDown:
        input.mouseDown = true;
        takePointer(input, message);
        break;
    case MessageType::ButtonUp:
        input.mouseDown = false;
        // Only a release sets clickPending, and no message here clears it.
        input.clickPending = true;
        takePointer(input, message);
        break;
    case MessageType::Hidden:
        input.windowHidden = true;
        break;
    case MessageType::Shown:
        input.windowHidden = false;
        // Showing again asks for the whole picture, since what the window showed may be lost.
        input.redrawNeeded = true;
        break;
    }
}
