/*
 * Turns SDL key events into Windows virtual-key codes. virtualKeyFromKeyEvent first looks at the
 * key's physical place, for letters of other scripts and for the digit row. Everything else falls
 * through to virtualKeyFromSdl, which computes the ranges that follow from SDL's code order and
 * then searches namedKeys, giving 0 when nothing matches. isSystemKey and isPressOnlyKey are
 * separate filters that the display's event translation applies after a code is found.
 */
#include "platform/keymap.h"

namespace {

// Several SDL keys may share one virtual key (left and right Shift both give 16), so pairs are
// looked up by SDL key only.
struct KeyPair {
    SDL_Keycode key;
    uint16_t virtualKey;
};

// Keys whose codes cannot be computed from a range. It is searched linearly and the first match
// wins; a key found neither here nor in a range maps to 0.
constexpr KeyPair namedKeys[] = {
    {SDLK_BACKSPACE, 8},     {SDLK_TAB, 9},          {SDLK_RETURN, 13},      {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},       {SDLK_RSHIFT, 16},      {SDLK_LCTRL, 17},       {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},         {SDLK_RALT, 18},        {SDLK_PAUSE, 19},       {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},       {SDLK_SPACE, 32},       {SDLK_PAGEUP, 33},      {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},          {SDLK_HOME, 36},        {SDLK_LEFT, 37},        {SDLK_UP, 38},
    {SDLK_RIGHT, 39},        {SDLK_DOWN, 40},        {SDLK_PRINTSCREEN, 44}, {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},       {SDLK_LGUI, 91},        {SDLK_RGUI, 92},        {SDLK_APPLICATION, 93},
    {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},    {SDLK_KP_MINUS, 109},   {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111},   {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
    {SDLK_SEMICOLON, 186},   {SDLK_EQUALS, 187},     {SDLK_COMMA, 188},      {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190},      {SDLK_SLASH, 191},      {SDLK_BACKQUOTE, 192},  {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 220},   {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
    // The keyboard's media keys: next track, previous track, play/pause.
    {SDLK_AUDIONEXT, 0xB0},  {SDLK_AUDIOPREV, 0xB1},   {SDLK_AUDIOPLAY, 0xB3},
};


// The letters of the scripts whose keyboards put them on the Latin letters' places, by code
// point. Punctuation, digits, signs and combining marks of these blocks are left out, and
// Latin letters with marks (é, ı, ü) are Latin.
struct CodeRange {
    SDL_Keycode first;
    SDL_Keycode last;
};

constexpr CodeRange lettersOutsideLatin[] = {
    {0x386, 0x386},   {0x388, 0x3CE},   {0x3D0, 0x3F5},   {0x3F7, 0x3FF},   // Greek
    {0x400, 0x481},   {0x48A, 0x52F},                                       // Cyrillic
    {0x531, 0x556},   {0x561, 0x587},                                       // Armenian
    {0x5D0, 0x5EA},                                                         // Hebrew
    {0x620, 0x64A},   {0x671, 0x6D3},                                       // Arabic
    {0x904, 0x939},                                                         // Devanagari
    {0xE01, 0xE30},   {0xE32, 0xE33},   {0xE40, 0xE46},                     // Thai
    {0x10D0, 0x10FA},                                                       // Georgian
    {0x3041, 0x3096}, {0x30A1, 0x30FA},                                     // Japanese kana
    {0x3131, 0x318E},                                                       // Korean jamo
};

// Both ends of each range are inclusive, so a range such as {0x386, 0x386} holds exactly one code
// point.
bool isLetterOutsideLatin(SDL_Keycode key) {
    for (const CodeRange& range : lettersOutsideLatin) {
        if (key >= range.first && key <= range.last) {
            return true;
        }
    }
    return false;
}

} // namespace

// Each run is mapped by offset. SDLK_c is two past SDLK_a, so it gives 'A' + 2 = 67; F1 to F12
// give 112 to 123, and keypad 1 to 9 give 97 to 105.
uint16_t virtualKeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<uint16_t>('A' + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<uint16_t>('0' + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<uint16_t>(112 + (key - SDLK_F1));
    }
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return static_cast<uint16_t>(97 + (key - SDLK_KP_1));
    }
    // SDL's keypad run goes 1 to 9 and then 0, so keypad 0 cannot share the offset above and gets
    // 96 on its own.
    if (key == SDLK_KP_0) {
        return 96;
    }
    for (const KeyPair& pair : namedKeys) {
        if (pair.key == key) {
            return pair.virtualKey;
        }
    }
    return 0;
}

// The order of the checks decides the result. A non-Latin letter at a letter place returns that
// place's Latin letter before any other test runs. A Latin letter or digit always keeps its own
// code, wherever it sits. Only other keys on the digit row take their place's digit: an AZERTY '&'
// at the 1 place gives '1'.
uint16_t virtualKeyFromKeyEvent(SDL_Keycode key, SDL_Scancode place) {
    const bool latinLetterOrDigit =
        (key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9);
    if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z && isLetterOutsideLatin(key)) {
        return static_cast<uint16_t>('A' + (place - SDL_SCANCODE_A));
    }
    if (!latinLetterOrDigit) {
        // The digit row's places run 1 to 9, then 0.
        if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9) {
            // The scancodes for 1 to 9 are consecutive, so SDL_SCANCODE_4 gives '1' + 3 = '4'.
            return static_cast<uint16_t>('1' + (place - SDL_SCANCODE_1));
        }
        if (place == SDL_SCANCODE_0) {
            return '0';
        }
    }
    return virtualKeyFromSdl(key);
}

bool isSystemKey(SDL_Keycode key, uint16_t modifiers) {
    bool alt = (modifiers & KMOD_ALT) != 0;
    bool ctrl = (modifiers & KMOD_CTRL) != 0;
    // Alt with Ctrl held is not a system key, so Ctrl+Alt combinations still reach the queue,
    // while F10 and the Alt keys alone never do.
    return key == SDLK_F10 || key == SDLK_LALT || key == SDLK_RALT || (alt && !ctrl);
}

// This compares virtual codes, so a key that reaches 'P' by its place, such as a non-Latin letter
// there, also counts.
bool isPressOnlyKey(uint16_t virtualKey) {
    constexpr uint16_t keyP = 'P';
    constexpr uint16_t keyMediaPlayPause = 0xB3;
    return virtualKey == keyP || virtualKey == keyMediaPlayPause;
}
