// The desktop's side of the video operations: the primary display's modes, a renderer with a
// streaming texture in the display's own pixel format or, without a graphics card, the window
// surface (the buffer converted straight into their memory, only the rows that changed), and
// exclusive fullscreen through a display-mode change.
#include "platform/video_target.h"

#include "platform/pixel_convert.h"
#include "platform/sdl_formats.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The texture format whose memory layout is what convertPixels writes at this depth.
uint32_t textureFormatOfDepth(int32_t pixelDepth) {
    switch (pixelDepth) {
    case 32:
        return SDL_PIXELFORMAT_RGB888;
    case 24:
        return SDL_PIXELFORMAT_BGR24;
    case 16:
        return SDL_PIXELFORMAT_RGB565;
    default:
        return SDL_PIXELFORMAT_RGB555;
    }
}

bool findDisplayMode(int32_t width, int32_t height, int32_t pixelDepth, SDL_DisplayMode& found) {
    int modes = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < modes; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w == width && mode.h == height &&
            depthOfFormat(mode.format) == pixelDepth) {
            found = mode;
            return true;
        }
    }
    return false;
}

} // namespace

// Some systems (X11) report modes only at the desktop's own depth; when that is below 32 bits,
// its modes are offered in place of the 32-bit ones, since presentation converts to any depth
// and the program would otherwise have nothing to run in.
void reportedModes(std::vector<ReportedMode>& reported) {
    SDL_DisplayOrientation orientation = SDL_GetDisplayOrientation(0);
    bool rotated = orientation == SDL_ORIENTATION_PORTRAIT ||
                   orientation == SDL_ORIENTATION_PORTRAIT_FLIPPED ||
                   orientation == SDL_ORIENTATION_LANDSCAPE_FLIPPED;
    bool anyThirtyTwoBit = false;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0) {
            break;
        }
        int32_t depth = depthOfFormat(mode.format);
        anyThirtyTwoBit = anyThirtyTwoBit || depth == 32;
        reported.push_back({mode.w, mode.h, depth, rotated ? 1 : 0});
    }
    if (!anyThirtyTwoBit) {
        for (ReportedMode& mode : reported) {
            mode.bitsPerPixel = 32;
        }
    }
}

void preferredSize(int32_t& width, int32_t& height) {
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    width = desktop.w;
    height = desktop.h;
}

bool openWindowPixels(WindowPixels& pixels, SDL_Window* window, int32_t width, int32_t height,
                      int32_t pixelDepth) {
    pixels = WindowPixels{window, nullptr, nullptr, width, height, pixelDepth, false};
    // A window surface goes to the display as it is (X11's shared memory, Windows' GDI), not
    // through an OpenGL texture, which without a graphics card the processor would draw.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    // A graphics card: a texture in the display's own format, shown at the display's refresh.
    pixels.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    SDL_RendererInfo info;
    if (pixels.renderer != nullptr && SDL_GetRendererInfo(pixels.renderer, &info) == 0 &&
        (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        pixels.pacedByDisplay = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        pixels.texture = SDL_CreateTexture(pixels.renderer, textureFormatOfDepth(pixelDepth),
                                           SDL_TEXTUREACCESS_STREAMING, width, height);
        return pixels.texture != nullptr;
    }
    if (pixels.renderer != nullptr) {
        SDL_DestroyRenderer(pixels.renderer);
        pixels.renderer = nullptr;
    }

    // Drawn by the processor: the window surface itself when it has the layout the conversion
    // writes, which saves a copy of the whole window and sends the display only what changed;
    // otherwise SDL's software renderer converts from a texture.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface != nullptr && surface->format->format == textureFormatOfDepth(pixelDepth)) {
        return true;
    }
    pixels.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (pixels.renderer == nullptr) {
        return false;
    }
    pixels.texture = SDL_CreateTexture(pixels.renderer, textureFormatOfDepth(pixelDepth),
                                       SDL_TEXTUREACCESS_STREAMING, width, height);
    return pixels.texture != nullptr;
}

void showWindowPixels(WindowPixels& pixels, const uint32_t* buffer, int32_t topRow,
                      int32_t bottomRow) {
    topRow = std::max(topRow, 0);
    bottomRow = std::min(bottomRow, pixels.height);
    if (topRow >= bottomRow || pixels.window == nullptr) {
        return;
    }
    const uint32_t* rows = buffer + static_cast<size_t>(topRow) * pixels.width;
    const SDL_Rect changed{0, topRow, pixels.width, bottomRow - topRow};

    if (pixels.renderer == nullptr) {
        SDL_Surface* surface = SDL_GetWindowSurface(pixels.window);
        if (surface == nullptr || surface->w != pixels.width || surface->h != pixels.height ||
            (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) {
            return;
        }
        convertPixels(rows, pixels.width, changed.h, pixels.pixelDepth,
                      static_cast<uint8_t*>(surface->pixels) +
                          static_cast<size_t>(topRow) * static_cast<size_t>(surface->pitch),
                      surface->pitch);
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
        SDL_UpdateWindowSurfaceRects(pixels.window, &changed, 1);
        return;
    }

    if (pixels.texture == nullptr) {
        return;
    }
    void* memory = nullptr;
    int pitchBytes = 0;
    // A failed lock shows the previous picture again.
    if (SDL_LockTexture(pixels.texture, &changed, &memory, &pitchBytes) == 0) {
        convertPixels(rows, pixels.width, changed.h, pixels.pixelDepth,
                      static_cast<uint8_t*>(memory), pitchBytes);
        SDL_UnlockTexture(pixels.texture);
    }
    SDL_RenderCopy(pixels.renderer, pixels.texture, nullptr, nullptr);
    SDL_RenderPresent(pixels.renderer);
}

void closeWindowPixels(WindowPixels& pixels) {
    if (pixels.texture != nullptr) {
        SDL_DestroyTexture(pixels.texture);
    }
    if (pixels.renderer != nullptr) {
        SDL_DestroyRenderer(pixels.renderer);
    }
    pixels = WindowPixels{};
}

bool enterFullscreen(InputState& input, SDL_Window* window) {
    for (int32_t depth : {32, 24, 16}) {
        SDL_DisplayMode mode;
        if (!findDisplayMode(input.width, input.height, depth, mode) &&
            !(depth == 16 && findDisplayMode(input.width, input.height, 15, mode))) {
            continue;
        }
        if (SDL_SetWindowDisplayMode(window, &mode) == 0 &&
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0) {
            input.pixelDepth = depthOfFormat(mode.format);
            return true;
        }
    }
    return false;
}

SDL_Window* createWindow(const char* caption, int32_t x, int32_t y, int32_t width, int32_t height,
                         uint32_t flags) {
    return SDL_CreateWindow(caption, x, y, width, height, flags);
}
