// The setup dialog's window on SDL2: the offered modes, a small window drawn in software, and
// the events that drive it until Run or Cancel, taken whenever its caller pumps it.
#include "platform/setup_dialog.h"

#include "platform/video_target.h"

#include <SDL.h>

#include <vector>

namespace {

// The one open dialog: its state, its window and the pixels it draws into.
struct DialogSession {
    SetupDialog dialog;
    SDL_Window* window = nullptr;
    WindowPixels pixels;
    uint32_t buffer[dialogWidth * dialogHeight];
};

DialogSession session;

void show() {
    DialogPixels target{session.buffer, dialogWidth, dialogHeight};
    drawDialog(session.dialog, target);
    showWindowPixels(session.pixels, session.buffer, 0, dialogHeight);
}

// Closes the window; nothing the dialog saw (a close request, a key) reaches a later window.
void close() {
    closeWindowPixels(session.pixels);
    if (session.window != nullptr) {
        SDL_DestroyWindow(session.window);
        session.window = nullptr;
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Hands one event to the dialog; false when the event changes nothing that is shown.
bool handleEvent(SetupDialog& dialog, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        dialogClose(dialog);
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            dialogClose(dialog);
        }
        return true;
    case SDL_KEYDOWN:
        switch (event.key.keysym.sym) {
        case SDLK_UP:
            dialogKey(dialog, DialogKey::Up);
            return true;
        case SDLK_DOWN:
            dialogKey(dialog, DialogKey::Down);
            return true;
        case SDLK_SPACE:
            dialogKey(dialog, DialogKey::Space);
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            dialogKey(dialog, DialogKey::Enter);
            return true;
        case SDLK_ESCAPE:
            dialogKey(dialog, DialogKey::Escape);
            return true;
        default:
            return false;
        }
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            dialogClick(dialog, event.button.x, event.button.y);
            return true;
        }
        return false;
    case SDL_MOUSEWHEEL:
        dialogWheel(dialog, event.wheel.y);
        return true;
    default:
        return false;
    }
}

} // namespace

bool openSetupDialog(DisplaySettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    std::vector<ReportedMode> reported;
    reportedModes(reported);
    buildModeList(reported.data(), static_cast<int32_t>(reported.size()), settings.modes);
    int32_t preferredWidth = 0, preferredHeight = 0;
    preferredSize(preferredWidth, preferredHeight);
    openDialog(session.dialog, settings, preferredWidth, preferredHeight);

    session.window = createWindow("zap 'em good", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  dialogWidth, dialogHeight, SDL_WINDOW_SHOWN);
    if (session.window == nullptr ||
        !openWindowPixels(session.pixels, session.window, dialogWidth, dialogHeight, 32)) {
        close();
        return false;
    }
    // Keys are keys here, not text: nothing is typed, and the browser keeps none of them.
    SDL_StopTextInput();
    show();
    SDL_RaiseWindow(session.window);
    return true;
}

DialogOutcome pumpSetupDialog(bool waitForEvent) {
    SetupDialog& dialog = session.dialog;
    bool changed = false;
    SDL_Event event;
    if (waitForEvent && SDL_WaitEventTimeout(&event, 100) != 0) {
        changed = handleEvent(dialog, event);
    }
    while (dialog.outcome == DialogOutcome::Open && SDL_PollEvent(&event) != 0) {
        changed = handleEvent(dialog, event) || changed;
    }
    if (dialog.outcome != DialogOutcome::Open) {
        close();
    } else if (changed) {
        show();
    }
    return dialog.outcome;
}
