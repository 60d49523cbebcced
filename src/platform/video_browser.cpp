// The browser's side of the video operations. Every window is the page's one canvas; its pixels
// go through SDL's window surface, a 2D canvas filled with putImageData, which shows them
// exactly (also in headless screenshots, where a WebGL canvas shows black), paced by the page's
// animation frames.
// The dialog offers the whole multiples of the 320x200 frame that fit the browser window, and
// fullscreen is the page's fullscreen view around the canvas.
#include "platform/video_target.h"

#include "core/frame_geometry.h"
#include "platform/pixel_convert.h"

#include <emscripten.h>

#include <algorithm>

namespace {

// The browser window's inner size in CSS pixels, which the canvas shows 1:1.
EM_JS(int, viewportWidth, (), { return window.innerWidth; });
EM_JS(int, viewportHeight, (), { return window.innerHeight; });

// The canvas's parent, the page's stage, goes to fullscreen with the canvas centred on it; a
// refused request leaves the show in the page.
EM_JS(void, requestStageFullscreen, (), {
    var stage = Module['canvas'].parentElement;
    if (stage.requestFullscreen) {
        stage.requestFullscreen().catch(function(){});
    }
});

// The largest whole multiple of the frame that fits the browser window; at least 1, so that
// something is always offered.
int32_t largestFittingScale() {
    int32_t scale = 1;
    while (frameWidth * (scale + 1) <= viewportWidth() &&
           frameHeight * (scale + 1) <= viewportHeight()) {
        ++scale;
    }
    return scale;
}

} // namespace

void reportedModes(std::vector<ReportedMode>& reported) {
    for (int32_t scale = 1; scale <= largestFittingScale(); ++scale) {
        reported.push_back({frameWidth * scale, frameHeight * scale, 32, 0});
    }
}

void preferredSize(int32_t& width, int32_t& height) {
    int32_t scale = largestFittingScale();
    width = frameWidth * scale;
    height = frameHeight * scale;
}

SDL_Window* createWindow(const char*, int32_t x, int32_t y, int32_t width, int32_t height,
                         uint32_t flags) {
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    return SDL_CreateWindow(nullptr, x, y, width, height, flags);
}

// The surface's pixels are the bytes R, G, B and an unused fourth, which SDL hands to the canvas
// as they are.
bool openWindowPixels(WindowPixels& pixels, SDL_Window* window, int32_t width, int32_t height,
                      int32_t pixelDepth) {
    pixels = WindowPixels{window, nullptr, nullptr, width, height, pixelDepth, true};
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    return surface != nullptr && surface->format->format == SDL_PIXELFORMAT_XBGR8888;
}

void showWindowPixels(WindowPixels& pixels, const uint32_t* buffer, int32_t topRow,
                      int32_t bottomRow) {
    SDL_Surface* surface = SDL_GetWindowSurface(pixels.window);
    topRow = std::max(topRow, 0);
    bottomRow = std::min(bottomRow, pixels.height);
    if (surface == nullptr || surface->w != pixels.width || surface->h != pixels.height ||
        topRow >= bottomRow) {
        return;
    }
    convertPixelsToRgba(buffer + static_cast<size_t>(topRow) * pixels.width, pixels.width,
                        bottomRow - topRow,
                        static_cast<uint8_t*>(surface->pixels) +
                            static_cast<size_t>(topRow) * static_cast<size_t>(surface->pitch),
                        surface->pitch);
    const SDL_Rect changed{0, topRow, pixels.width, bottomRow - topRow};
    SDL_UpdateWindowSurfaceRects(pixels.window, &changed, 1);
}

void closeWindowPixels(WindowPixels& pixels) {
    pixels = WindowPixels{};
}

bool enterFullscreen(InputState& input, SDL_Window*) {
    requestStageFullscreen();
    input.pixelDepth = 32;
    return true;
}
