// Translation of the platform's key events into Windows virtual-key codes, the codes the
// screens speak (Space 32, Enter 13, Escape 27, 'A'-'Z' 65-90, '0'-'9' 48-57, ...).
#pragma once

#include <SDL.h>

#include <cstdint>

// The virtual-key code of a key, or 0 for keys the program does not know.
uint16_t virtualKeyFromSdl(SDL_Keycode key);

// The virtual-key code of a key event. On the original platform a key that types a letter of
// another script (Cyrillic, Greek, ...) gives the Latin letter of its place on the keyboard,
// and the digit row gives '0'-'9' whatever it types (an AZERTY row's '&'). Every other key is
// mapped by its own code: Latin letters wherever they sit, and punctuation and dead keys even
// at a letter's place (Dvorak's ',' at the W place is a comma, never a W).
uint16_t virtualKeyFromKeyEvent(SDL_Keycode key, SDL_Scancode place);

// Keys that arrive as system keys on the original platform (Alt combinations, F10) and so
// never reach the key queue.
bool isSystemKey(SDL_Keycode key, uint16_t modifiers);

// Keys whose auto-repeats are dropped, so that holding one acts once: the player's pause keys,
// P and the media Play/Pause, which toggle. Every other key repeats as a press.
bool isPressOnlyKey(uint16_t virtualKey);
