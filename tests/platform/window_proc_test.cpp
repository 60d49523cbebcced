/*
 * Tests how input reaches `InputState`. `windowProc` applies one `WindowMessage` to it: the quit
 * flag, the key queue, pointer position, button and click, and the window rectangles.
 * `virtualKeyFromSdl` and `virtualKeyFromKeyEvent` turn SDL keycodes, the latter with the key's
 * scancode, into Windows virtual-key codes. `pumpMessage` takes one SDL event per call, so those
 * tests push real events through SDL's event subsystem, which they start and stop themselves.
 * `isSystemKey` decides which key combinations count as system keys.
 */
#include "platform/display.h"
#include "platform/keymap.h"
#include "platform/window_message.h"

#include <gtest/gtest.h>

namespace {

// Escape is consumed as a quit request rather than handed on, so the queue stays empty.
TEST(WindowProc, EscapeEndsTheProgramAndIsNeverQueued) {
    InputState input;
    windowProc(input, {MessageType::KeyDown, keyEscape});
    EXPECT_TRUE(input.quitRequested);
    EXPECT_EQ(input.keyQueue.count, 0);
}

// Repeated presses of the same key are not merged: 25 presses of 32 plus one of 89 give 26
// entries, and indexes 24 and 25 show that entries keep their order of arrival.
TEST(WindowProc, EveryKeyDownIsQueuedAutoRepeatsIncluded) {
    InputState input;
    for (int i = 0; i < 25; ++i) {
        windowProc(input, {MessageType::KeyDown, 32});
    }
    windowProc(input, {MessageType::KeyDown, 89});
    ASSERT_EQ(input.keyQueue.count, 26);
    // 26 entries stay under the expected capacity of 30, so this test never fills the queue.
    EXPECT_EQ(input.keyQueue.capacity, 30);
    EXPECT_EQ(input.keyQueue[24], 32);
    EXPECT_EQ(input.keyQueue[25], 89);
    EXPECT_FALSE(input.quitRequested);
}

TEST(WindowProc, ClosingTheWindowEndsTheProgram) {
    InputState input;
    windowProc(input, {MessageType::Close});
    EXPECT_TRUE(input.quitRequested);
}

TEST(WindowProc, PointerMessagesTrackPositionPressAndClick) {
    InputState input;
    // The message fields go in the order type, key, x, y, so the key is 0 for pointer messages.
    windowProc(input, {MessageType::MouseMove, 0, 10, 20});
    EXPECT_EQ(input.mouseX, 10);
    EXPECT_EQ(input.mouseY, 20);
    EXPECT_FALSE(input.clickPending);

    // A press moves the pointer too (10 to 11) and sets `mouseDown`, but a click is raised only on
    // release.
    windowProc(input, {MessageType::ButtonDown, 0, 11, 21});
    EXPECT_TRUE(input.mouseDown);
    EXPECT_FALSE(input.clickPending) << "only the release is a click";
    EXPECT_EQ(input.mouseX, 11);

    // The release clears `mouseDown`, raises the click and carries its own position.
    windowProc(input, {MessageType::ButtonUp, 0, 12, 22});
    EXPECT_FALSE(input.mouseDown);
    EXPECT_TRUE(input.clickPending);
    EXPECT_EQ(input.mouseX, 12);
    EXPECT_EQ(input.mouseY, 22);
}

TEST(WindowProc, PointerPositionsAreUnsignedSixteenBitHalves) {
    InputState input;
    // The test expects -1 and -2 to come back as 65535 and 65534, that is 0xFFFF and 0xFFFE: only
    // the low 16 bits of each coordinate are kept, read as unsigned.
    windowProc(input, {MessageType::MouseMove, 0, -1, -2});
    EXPECT_EQ(input.mouseX, 65535);
    EXPECT_EQ(input.mouseY, 65534);
}

// The three rectangles all hold different values, so a field copied into the wrong place would
// show.
TEST(WindowProc, MovingTheWindowRefreshesItsRectangles) {
    InputState input;
    WindowMessage moved{MessageType::Move};
    moved.windowRect = {95, 70, 745, 480};
    moved.clientRect = {0, 0, 640, 400};
    moved.clientScreenRect = {100, 75, 740, 475};
    windowProc(input, moved);
    EXPECT_EQ(input.clientScreenRect.left, 100);
    EXPECT_EQ(input.clientScreenRect.bottom, 475);
    EXPECT_EQ(input.windowRect.left, 95);
    EXPECT_EQ(input.clientRect.right, 640);
}

TEST(KeyMap, KeysBecomeWindowsVirtualKeyCodes) {
    struct Case {
        SDL_Keycode key;
        uint16_t virtualKey;
    };
    // Letters map to their uppercase ASCII codes (a gives 65). Keypad Enter shares 13 with Return.
    // Keypad 0 to 9 give 96 to 105. An unknown key gives 0.
    const Case cases[] = {
        {SDLK_SPACE, 32}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27},
        {SDLK_a, 65},     {SDLK_y, 89},      {SDLK_n, 78},        {SDLK_z, 90},
        {SDLK_0, 48},     {SDLK_9, 57},      {SDLK_LEFT, 37},     {SDLK_DOWN, 40},
        {SDLK_F1, 112},   {SDLK_KP_0, 96},   {SDLK_KP_9, 105},    {SDLK_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(virtualKeyFromSdl(c.key), c.virtualKey) << SDL_GetKeyName(c.key);
    }
    // The keyboard's media keys, which work the player panel.
    const Case mediaKeys[] = {
        {SDLK_AUDIONEXT, 0xB0}, {SDLK_AUDIOPREV, 0xB1}, {SDLK_AUDIOPLAY, 0xB3}};
    // The media keys Next, Previous and Play map to 0xB0, 0xB1 and 0xB3.
    for (const Case& c : mediaKeys) {
        EXPECT_EQ(virtualKeyFromSdl(c.key), c.virtualKey) << SDL_GetKeyName(c.key);
    }
}

// The key event's code as the active layout gives it, and the key's place on the keyboard.
TEST(KeyMap, LettersOfOtherScriptsAndTheDigitRowGiveTheirPlacesPunctuationStaysPunctuation) {
    struct Case {
        const char* what;
        SDL_Keycode key;
        SDL_Scancode place;
        uint16_t virtualKey;
    };
    // The cases expect the following. Cyrillic and Greek letters take the letter of their place.
    // Latin letters keep their own letter wherever they sit (German z at the Y place gives 'Z').
    // Any key on the digit row gives its place's digit. Punctuation keeps its own code (; gives
    // 186). Accented or dotless Latin letters at a letter place give 0, and so do letters of other
    // scripts at a non-letter place. The dead caret gives 0 in both of its forms.
    const Case cases[] = {
        {"US y", SDLK_y, SDL_SCANCODE_Y, 'Y'},
        {"Russian Y place (en)", 0x43D, SDL_SCANCODE_Y, 'Y'},
        {"Russian N place (te)", 0x442, SDL_SCANCODE_N, 'N'},
        {"Greek Y place (upsilon)", 0x3C5, SDL_SCANCODE_Y, 'Y'},
        {"Greek N place (nu)", 0x3BD, SDL_SCANCODE_N, 'N'},
        {"Greek Q place (;) is punctuation", SDLK_SEMICOLON, SDL_SCANCODE_Q, 186},
        {"German z at the Y place", SDLK_z, SDL_SCANCODE_Y, 'Z'},
        {"French a at the Q place", SDLK_a, SDL_SCANCODE_Q, 'A'},
        {"French m right of L", SDLK_m, SDL_SCANCODE_SEMICOLON, 'M'},
        {"French & at the 1 place", SDLK_AMPERSAND, SDL_SCANCODE_1, '1'},
        {"French e-acute at the 2 place", 0xE9, SDL_SCANCODE_2, '2'},
        {"French a-grave at the 0 place", 0xE0, SDL_SCANCODE_0, '0'},
        {"Russian zhe right of L", 0x436, SDL_SCANCODE_SEMICOLON, 0},
        // Punctuation and dead keys at a letter's place keep their own codes.
        {"Colemak ; at the P place", SDLK_SEMICOLON, SDL_SCANCODE_P, 186},
        {"Colemak o at the semicolon place", SDLK_o, SDL_SCANCODE_SEMICOLON, 'O'},
        {"Dvorak ' at the Q place", SDLK_QUOTE, SDL_SCANCODE_Q, 222},
        {"Dvorak , at the W place", SDLK_COMMA, SDL_SCANCODE_W, 188},
        {"Dvorak . at the E place", SDLK_PERIOD, SDL_SCANCODE_E, 190},
        {"Dvorak ; at the Z place", SDLK_SEMICOLON, SDL_SCANCODE_Z, 186},
        {"Dvorak y at the T place", SDLK_y, SDL_SCANCODE_T, 'Y'},
        {"BEPO dead ^ at the Y place (X11)", SDLK_SCANCODE_MASK, SDL_SCANCODE_Y, 0},
        {"BEPO dead ^ at the Y place (Windows)", SDLK_CARET, SDL_SCANCODE_Y, 0},
        {"BEPO ' at the N place", SDLK_QUOTE, SDL_SCANCODE_N, 222},
        {"BEPO y at the X place", SDLK_y, SDL_SCANCODE_X, 'Y'},
        {"BEPO e-acute at the W place", 0xE9, SDL_SCANCODE_W, 0},
        {"Turkish dotless i at the I place", 0x131, SDL_SCANCODE_I, 0},
        {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
        {"keypad 1", SDLK_KP_1, SDL_SCANCODE_KP_1, 97},
        {"unknown", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(virtualKeyFromKeyEvent(c.key, c.place), c.virtualKey) << c.what;
    }
}

// A key held down: its press, then the auto-repeats SDL delivers, pumped one message a pass as
// the main loop does.
TEST(HeldKeys, RepeatsQueueLikePressesExceptThePauseKeysWhichActOnce) {
    // `SDL_PushEvent` needs the events subsystem. The matching `SDL_QuitSubSystem` at the end
    // balances this call.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    struct Case {
        const char* what;
        SDL_Keycode key;
        SDL_Scancode place;
        uint16_t virtualKey;
        // The count is out of six events, so 6 means every repeat was queued.
        int queued; // of the press and five repeats
    };
    const Case cases[] = {
        {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, 32, 6},
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 13, 6},
        {"Y", SDLK_y, SDL_SCANCODE_Y, 'Y', 6},
        {"Left steps through the titles", SDLK_LEFT, SDL_SCANCODE_LEFT, 37, 6},
        {"media Next steps through the titles", SDLK_AUDIONEXT, SDL_SCANCODE_AUDIONEXT, 0xB0, 6},
        {"P toggles once", SDLK_p, SDL_SCANCODE_P, 'P', 1},
        {"media Play/Pause toggles once", SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 0xB3, 1},
    };
    for (const Case& c : cases) {
        InputState input;
        for (int repeat = 0; repeat <= 5; ++repeat) {
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.state = SDL_PRESSED;
            // The first event is the press, with repeat 0; the next five are auto-repeats, with
            // repeat 1.
            event.key.repeat = repeat > 0 ? 1 : 0;
            event.key.keysym.sym = c.key;
            event.key.keysym.scancode = c.place;
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
        // Eight passes for six events leave room for passes that take no key event.
        for (int pass = 0; pass < 8; ++pass) {
            pumpMessage(input);
        }
        // P and media Play/Pause are expected to queue only their first press and drop the
        // repeats.
        EXPECT_EQ(input.keyQueue.count, c.queued) << c.what;
        for (int32_t i = 0; i < input.keyQueue.count; ++i) {
            EXPECT_EQ(input.keyQueue[i], c.virtualKey) << c.what;
        }
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// What the window's own events tell presentation: nothing is drawn while it is hidden or
// minimised, and whenever it shows again or loses its picture the whole picture is wanted.
TEST(WindowEvents, HidingShowingAndLostPicturesReachThePresentation) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    struct Case {
        const char* what;
        uint32_t type;
        uint8_t windowEvent;
        bool hidden;
        bool redraw;
    };
    const Case cases[] = {
        {"hidden", SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, true, false},
        {"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true, false},
        {"shown", SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, false, true},
        {"restored", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false, true},
        {"exposed", SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, false, true},
        {"resized", SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, false, true},
        {"render targets reset", SDL_RENDER_TARGETS_RESET, 0, false, true},
        {"graphics device reset", SDL_RENDER_DEVICE_RESET, 0, false, true},
        {"focus gained", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, true, false},
    };
    for (const Case& c : cases) {
        InputState input;
        // Starting hidden lets the shown-type cases prove the flag is cleared, and lets
        // focus-gained prove that an unrelated window event leaves it set.
        input.windowHidden = true;
        SDL_Event event{};
        event.type = c.type;
        // `SDL_Event` is a union, so this writes the window member even for the two render-reset
        // types, whose `windowEvent` is 0.
        event.window.event = c.windowEvent;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        // A pass may find only SDL's marker of its last poll; the next one takes the event.
        for (int pass = 0; pass < 3; ++pass) {
            pumpMessage(input);
        }
        // The cases pair each hide with no redraw and each show, expose, resize or reset with a
        // full redraw.
        EXPECT_EQ(input.windowHidden, c.hidden) << c.what;
        EXPECT_EQ(input.redrawNeeded, c.redraw) << c.what;
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(KeyMap, AltCombinationsAreSystemKeys) {
    // Alt with a letter counts as a system key, and so does F10 alone. Shift does not, and neither
    // does Ctrl with right Alt, which is AltGr.
    EXPECT_TRUE(isSystemKey(SDLK_y, KMOD_LALT));
    EXPECT_TRUE(isSystemKey(SDLK_F10, KMOD_NONE));
    EXPECT_FALSE(isSystemKey(SDLK_y, KMOD_NONE));
    EXPECT_FALSE(isSystemKey(SDLK_y, KMOD_LSHIFT));
    EXPECT_FALSE(isSystemKey(SDLK_q, KMOD_LCTRL | KMOD_RALT)) << "AltGr types characters";
}

} // namespace
