// The display on SDL2: one window of the chosen size, its pixels shown 1:1 in the display's own
// format (video_target.h says how on each target), and SDL's events as window messages.
#include "platform/display.h"

#include "platform/keymap.h"
#include "platform/sdl_formats.h"
#include "platform/video_target.h"
#include "platform/window_message.h"

#include <SDL.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

struct Display {
    SDL_Window* window = nullptr;
    WindowPixels pixels;           // what shows the window buffer
    uint32_t refreshPeriodMs = 16; // one refresh of the display
    uint64_t lastPresentTicksMs = 0;
};

namespace {

void readRectangles(SDL_Window* window, Rect& windowRect, Rect& clientRect,
                    Rect& clientScreenRect) {
    int x = 0, y = 0, width = 0, height = 0;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
    clientRect = {0, 0, width, height};
    clientScreenRect = {x, y, x + width, y + height};
    windowRect = {x - left, y - top, x + width + right, y + height + bottom};
}

// When showing does not wait for the refresh, wait here, so that a picture that changes every
// pass goes out once per refresh instead of as often as the loop can draw it.
void pacePresentation(Display& display) {
    uint64_t now = SDL_GetTicks64();
    if (!display.pixels.pacedByDisplay) {
        uint64_t due = display.lastPresentTicksMs + display.refreshPeriodMs;
        if (now < due) {
            SDL_Delay(static_cast<uint32_t>(due - now));
            now = due;
        }
    }
    display.lastPresentTicksMs = now;
}

// Window events as messages: what decides whether anything is drawn, and when the whole
// picture must be shown again.
bool translateWindowEvent(const SDL_WindowEvent& event, SDL_Window* window,
                          WindowMessage& message) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        message.type = MessageType::Close;
        return true;
    case SDL_WINDOWEVENT_MOVED:
        if (window == nullptr) {
            return false;
        }
        message.type = MessageType::Move;
        readRectangles(window, message.windowRect, message.clientRect, message.clientScreenRect);
        return true;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
        message.type = MessageType::Hidden;
        return true;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        message.type = MessageType::Shown;
        return true;
    default:
        return false;
    }
}

// One SDL event as a window message; false for the events the program does not react to.
bool translateEvent(const SDL_Event& event, SDL_Window* window, WindowMessage& message) {
    switch (event.type) {
    case SDL_QUIT:
        message.type = MessageType::Close;
        return true;
    case SDL_WINDOWEVENT:
        return translateWindowEvent(event.window, window, message);
    // The renderer lost what it showed (a reset graphics device, a lost fullscreen surface).
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        message.type = MessageType::Shown;
        return true;
    case SDL_KEYDOWN: {
        SDL_Keycode key = event.key.keysym.sym;
        uint16_t virtualKey = virtualKeyFromKeyEvent(key, event.key.keysym.scancode);
        if (virtualKey == 0 || isSystemKey(key, event.key.keysym.mod)) {
            return false;
        }
        // A held key queues each auto-repeat as a press, except the player's pause keys: they
        // toggle, and a held toggle would flip the pause back and forth.
        if (event.key.repeat != 0 && isPressOnlyKey(virtualKey)) {
            return false;
        }
        message.type = MessageType::KeyDown;
        message.keyCode = virtualKey;
        return true;
    }
    case SDL_MOUSEMOTION:
        message.type = MessageType::MouseMove;
        message.x = event.motion.x;
        message.y = event.motion.y;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) {
            return false;
        }
        message.type =
            event.type == SDL_MOUSEBUTTONDOWN ? MessageType::ButtonDown : MessageType::ButtonUp;
        message.x = event.button.x;
        message.y = event.button.y;
        return true;
    default:
        return false;
    }
}

// Reports why the display could not be made, as one sentence, and fails.
[[gnu::format(printf, 1, 2)]] bool displayFailed(const char* format, ...) {
    char sentence[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(sentence, sizeof sentence, format, arguments);
    va_end(arguments);
    reportFatal(sentence);
    return false;
}

} // namespace

bool createDisplay(InputState& input, int32_t width, int32_t height) {
    input.width = width;
    input.height = height;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return displayFailed("display: cannot open (%s)", SDL_GetError());
    }
    input.display = new Display;
    Display& display = *input.display;

    // The window's outer top-left corner goes to the centring position computed from the
    // client size, as the original placement does.
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    int x = (desktop.w - width) / 2;
    int y = (desktop.h - height) / 2;
    display.refreshPeriodMs =
        desktop.refresh_rate > 0 ? std::max(1u, 1000u / desktop.refresh_rate) : 16u;
    display.window = createWindow("rkWindow", x, y, width, height, SDL_WINDOW_HIDDEN);
    if (display.window == nullptr) {
        return displayFailed("display: cannot create the window (%s)", SDL_GetError());
    }

    if (input.fullscreen) {
        if (!enterFullscreen(input, display.window)) {
            return displayFailed("display: no %dx%d fullscreen mode at 32, 24 or 16 bits", width,
                                 height);
        }
        SDL_ShowWindow(display.window);
    } else {
        SDL_ShowWindow(display.window);
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(display.window, &top, &left, &bottom, &right) == 0) {
            SDL_SetWindowPosition(display.window, x + left, y + top);
        }
        input.pixelDepth = depthOfFormat(SDL_GetWindowPixelFormat(display.window));
    }
    SDL_RaiseWindow(display.window);
    readRectangles(display.window, input.windowRect, input.clientRect, input.clientScreenRect);

    if (!openWindowPixels(display.pixels, display.window, width, height, input.pixelDepth)) {
        return displayFailed("display: cannot present at %d bits (%s)", input.pixelDepth,
                             SDL_GetError());
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_DisableScreenSaver();
    SDL_StopTextInput();
    return true;
}

void presentFrame(InputState& input, const uint32_t* windowBuffer, int32_t topRow,
                  int32_t bottomRow) {
    Display* display = input.display;
    if (display != nullptr && display->pixels.window != nullptr) {
        showWindowPixels(display->pixels, windowBuffer, topRow, bottomRow);
        pacePresentation(*display);
    }
    input.clickPending = false;
}

void pumpMessage(InputState& input) {
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) {
        return;
    }
    SDL_Window* window = input.display != nullptr ? input.display->window : nullptr;
    WindowMessage message{MessageType::Close};
    if (!translateEvent(event, window, message)) {
        return;
    }
    // Pointer motion comes as one message carrying the latest position, however many motion
    // events are queued, so the pointer never lags behind the hand.
    if (event.type == SDL_MOUSEMOTION) {
        SDL_Event next;
        while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
               next.type == SDL_MOUSEMOTION) {
            SDL_PollEvent(&next);
            message.x = next.motion.x;
            message.y = next.motion.y;
        }
    }
    windowProc(input, message);
}

void waitForMessage(InputState& input, uint32_t timeoutMs) {
    const Display* display = input.display;
    if (display != nullptr && !input.windowHidden) {
        // The next refresh after the last picture shown.
        const uint64_t sinceShownMs = SDL_GetTicks64() - display->lastPresentTicksMs;
        const uint32_t period = display->refreshPeriodMs;
        timeoutMs = std::min(timeoutMs, period - static_cast<uint32_t>(sinceShownMs % period));
    }
    if (timeoutMs > 0) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<uint32_t>(timeoutMs, INT32_MAX)));
    }
}

void wakeMessageWait() {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

void destroyDisplay(InputState& input) {
    Display* display = input.display;
    if (display == nullptr) {
        return;
    }
    closeWindowPixels(display->pixels);
    if (display->window != nullptr) {
        SDL_DestroyWindow(display->window);
    }
    delete display;
    input.display = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t tickCountMs() {
    return SDL_GetTicks();
}

const PlatformCalls realPlatform = {openSetupDialog, pumpSetupDialog, createDisplay,
                                    presentFrame,    pumpMessage,     waitForMessage,
                                    destroyDisplay,  tickCountMs,     reportFatal};
