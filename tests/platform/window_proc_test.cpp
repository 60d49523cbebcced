#include "platform/keymap.h"
#include "platform/window_message.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowProc, EscapeEndsTheProgramAndIsNeverQueued) {
    InputState input;
    windowProc(input, {MessageType::KeyDown, keyEscape});
    EXPECT_TRUE(input.quitRequested);
    EXPECT_EQ(input.keyQueue.count, 0);
}

TEST(WindowProc, EveryKeyDownIsQueuedAutoRepeatsIncluded) {
    InputState input;
    for (int i = 0; i < 25; ++i) {
        windowProc(input, {MessageType::KeyDown, 32});
    }
    windowProc(input, {MessageType::KeyDown, 89});
    ASSERT_EQ(input.keyQueue.count, 26);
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
    windowProc(input, {MessageType::MouseMove, 0, 10, 20});
    EXPECT_EQ(input.mouseX, 10);
    EXPECT_EQ(input.mouseY, 20);
    EXPECT_FALSE(input.clickPending);

    windowProc(input, {MessageType::ButtonDown, 0, 11, 21});
    EXPECT_TRUE(input.mouseDown);
    EXPECT_FALSE(input.clickPending) << "only the release is a click";
    EXPECT_EQ(input.mouseX, 11);

    windowProc(input, {MessageType::ButtonUp, 0, 12, 22});
    EXPECT_FALSE(input.mouseDown);
    EXPECT_TRUE(input.clickPending);
    EXPECT_EQ(input.mouseX, 12);
    EXPECT_EQ(input.mouseY, 22);
}

TEST(WindowProc, PointerPositionsAreUnsignedSixteenBitHalves) {
    InputState input;
    windowProc(input, {MessageType::MouseMove, 0, -1, -2});
    EXPECT_EQ(input.mouseX, 65535);
    EXPECT_EQ(input.mouseY, 65534);
}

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
    for (const Case& c : mediaKeys) {
        EXPECT_EQ(virtualKeyFromSdl(c.key), c.virtualKey) << SDL_GetKeyName(c.key);
    }
}

// The key event's code as the active layout gives it, and the key's place on the keyboard.
TEST(KeyMap, LetterAndDigitKeysGiveTheirLettersWhateverTheLayout) {
    struct Case {
        const char* what;
        SDL_Keycode key;
        SDL_Scancode place;
        uint16_t virtualKey;
    };
    const Case cases[] = {
        {"US y", SDLK_y, SDL_SCANCODE_Y, 'Y'},
        {"Russian Y place (en)", 0x43D, SDL_SCANCODE_Y, 'Y'},
        {"Russian N place (te)", 0x442, SDL_SCANCODE_N, 'N'},
        {"Greek Y place (upsilon)", 0x3C5, SDL_SCANCODE_Y, 'Y'},
        {"Greek N place (nu)", 0x3BD, SDL_SCANCODE_N, 'N'},
        {"Greek Q place (;)", SDLK_SEMICOLON, SDL_SCANCODE_Q, 'Q'},
        {"German z at the Y place", SDLK_z, SDL_SCANCODE_Y, 'Z'},
        {"French a at the Q place", SDLK_a, SDL_SCANCODE_Q, 'A'},
        {"French m right of L", SDLK_m, SDL_SCANCODE_SEMICOLON, 'M'},
        {"French & at the 1 place", SDLK_AMPERSAND, SDL_SCANCODE_1, '1'},
        {"French e-acute at the 2 place", 0xE9, SDL_SCANCODE_2, '2'},
        {"French a-grave at the 0 place", 0xE0, SDL_SCANCODE_0, '0'},
        {"Russian zhe right of L", 0x436, SDL_SCANCODE_SEMICOLON, 0},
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

TEST(KeyMap, AltCombinationsAreSystemKeys) {
    EXPECT_TRUE(isSystemKey(SDLK_y, KMOD_LALT));
    EXPECT_TRUE(isSystemKey(SDLK_F10, KMOD_NONE));
    EXPECT_FALSE(isSystemKey(SDLK_y, KMOD_NONE));
    EXPECT_FALSE(isSystemKey(SDLK_y, KMOD_LSHIFT));
    EXPECT_FALSE(isSystemKey(SDLK_q, KMOD_LCTRL | KMOD_RALT)) << "AltGr types characters";
}

} // namespace
