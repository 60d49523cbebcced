// Why the program cannot start, told to the person: on standard error everywhere, and on
// Windows also in a message box, since a program started from Explorer has no console.
#include "platform/display.h"

#include <SDL.h>

#include <cstdio>

void reportFatal(const char* sentence) {
    std::fprintf(stderr, "%s\n", sentence);
#ifdef _WIN32
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Crush and Shatter", sentence, nullptr);
#endif
}
