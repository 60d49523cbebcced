// The few video operations in which the desktop and the browser differ: the sizes the setup
// dialog offers, window creation, how a window shows a whole buffer of pixels, and fullscreen. The
// display and the setup dialog use them; video_desktop.cpp serves the desktop, video_browser.cpp
// the page. Main thread only.
#pragma once

#include "platform/input_state.h"
#include "platform/setup_dialog.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

// The modes the setup dialog may offer, as the display reports them (the desktop's modes; in
// the browser the whole multiples of 320x200 that fit the page), and the size it preselects.
void reportedModes(std::vector<ReportedMode>& reported);
void preferredSize(int32_t& width, int32_t& height);

// What shows a window's pixels: on the desktop with a graphics card a renderer with a
// streaming texture in the display's format, shown 1:1; without one, and in the browser (a 2D
// canvas), SDL's window surface, which sends only the rows that changed.
struct WindowPixels {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr; // with its texture; none when the window surface shows
    SDL_Texture* texture = nullptr;
    int32_t width = 0; // pixels of the window and of every buffer shown
    int32_t height = 0;
    int32_t pixelDepth = 32;     // the display's bits per pixel, which the buffer is converted to
    bool pacedByDisplay = false; // showing waits for the display's refresh (or the page's frames)
};

// Prepares `window` (width x height) to show buffers at the display depth; false on failure.
bool openWindowPixels(WindowPixels& pixels, SDL_Window* window, int32_t width, int32_t height,
                      int32_t pixelDepth);
// Shows the rows from topRow up to (not including) bottomRow of width x height pixels
// 0xAARRGGBB, rows following each other directly; the window's other rows keep what they show.
void showWindowPixels(WindowPixels& pixels, const uint32_t* buffer, int32_t topRow,
                      int32_t bottomRow);
// Releases what openWindowPixels made (not the window); harmless when it made nothing.
void closeWindowPixels(WindowPixels& pixels);

// Shows the window in fullscreen at its size, and sets the record's pixelDepth to the depth
// that was accepted; false when no way was found. On the desktop an exclusive display mode of
// 32, then 24, then 16 bits; in the browser the page's fullscreen view.
bool enterFullscreen(InputState& input, SDL_Window* window);

// Creates a window as SDL_CreateWindow does. In the browser the window is the page's canvas:
// the tab keeps the page's own title rather than the caption, and keys are taken only while
// the canvas has the focus, so that the rest of the page keeps its keys.
SDL_Window* createWindow(const char* caption, int32_t x, int32_t y, int32_t width, int32_t height,
                         uint32_t flags);
