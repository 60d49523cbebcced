// Compares a screenshot of the program's window with a screen as the program draws it, enlarged
// by the window's whole factor and cut to the display's bits per channel. The shot must equal
// one of the frames the screen can show:
//   boot      any step of the boot sequence;
//   cracktro  any of the cracktro's first 3,000 ticks (30 s), in the frame rows above the
//             greetings, which are made anew at every start;
//   trainer   the trainer screen's one frame;
//   panel     the room's player panel slid in: the top of its picture, above the titles, at
//             frame (0, 50), whatever the room around it shows;
//   verbs     the room's verb bar of old-school mode with no verb chosen, whatever the room
//             above it shows;
//   end       the closing picture once it has faded in;
//   dialog    the setup dialog as the browser shows it: the whole multiples of the frame that
//             fit the page offered, the largest of them selected, the box clear.
// Usage: frame-check SHOT.xwd|SHOT.png [boot|cracktro|trainer|panel|verbs|end [X Y WIDTH HEIGHT]]
//        frame-check SHOT.xwd|SHOT.png dialog
// run beside interface.qar; the boot screen when none is named. The shot is the window's client
// area, or holds it at (X, Y) with the given size, where only its part inside the shot is
// compared (a window with a caption on a screen of its own size reaches past the screen). Exit 0
// when the shot matches.
#include "app/main_loop.h"
#include "app/program.h"
#include "platform/setup_dialog.h"
#include "render/blit.h"
#include "xwd_image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t greetingsTopRow = 123;

// A frame pixel no picture draws (its alpha is 0): pixels left at it are not compared.
constexpr uint32_t notDrawn = 0x00123456;

// Where the window's client area lies in the shot.
struct WindowPlace {
    int32_t x, y, width, height;
};

// Whether the shot's pixel at (sx, sy) is `pixel` as the display shows it, cut to the shot's
// bits per channel.
bool shotShows(const XwdImage& shot, int32_t sx, int32_t sy, uint32_t pixel) {
    uint32_t expected = ((pixel >> 16 & 0xFF) >> (8 - shot.redBits)) << 16 |
                        ((pixel >> 8 & 0xFF) >> (8 - shot.greenBits)) << 8 |
                        ((pixel & 0xFF) >> (8 - shot.blueBits));
    return shot.channels[static_cast<size_t>(sy) * shot.width + sx] == expected;
}

// Pixels of the window's first `rows` rows, as far as they lie inside the shot, that differ from
// the window buffer as the display shows it, counted up to `limit`; pixels of the window buffer
// left at notDrawn are skipped.
long countDifferences(const XwdImage& shot, const WindowPlace& place,
                      const std::vector<uint32_t>& window, int32_t rows, long limit) {
    long differences = 0;
    for (int32_t wy = 0; wy < std::min(rows, place.height) && differences < limit; ++wy) {
        int32_t sy = place.y + wy;
        if (sy < 0 || sy >= shot.height) {
            continue;
        }
        for (int32_t wx = 0; wx < place.width; ++wx) {
            int32_t sx = place.x + wx;
            uint32_t pixel = window[static_cast<size_t>(wy) * place.width + wx];
            if (sx < 0 || sx >= shot.width || pixel == notDrawn) {
                continue;
            }
            differences += shotShows(shot, sx, sy, pixel) ? 0 : 1;
        }
    }
    return differences;
}

// Frame pixels of the first `rows` frame rows whose enlarged block, sampled at its centre in the
// shot, differs from the frame, counted up to `limit`; a quick first look at a candidate, which
// the whole comparison then confirms. Pixels left at notDrawn are skipped.
long countFrameDifferences(const XwdImage& shot, const WindowPlace& place,
                           const FrameGeometry& geometry, const Framebuffer& frame, int32_t rows,
                           long limit) {
    long differences = 0;
    const int32_t half = geometry.frameScale / 2;
    for (int32_t y = 0; y < rows && differences < limit; ++y) {
        const int32_t sy = place.y + geometry.frameOffsetY + y * geometry.frameScale + half;
        if (sy < 0 || sy >= shot.height || sy >= place.y + place.height) {
            continue;
        }
        for (int32_t x = 0; x < frameWidth; ++x) {
            const int32_t sx = place.x + geometry.frameOffsetX + x * geometry.frameScale + half;
            const uint32_t pixel = frame.at(x, y);
            if (sx < 0 || sx >= shot.width || pixel == notDrawn) {
                continue;
            }
            differences += shotShows(shot, sx, sy, pixel) ? 0 : 1;
        }
    }
    return differences;
}

// The frames a screen can show, the candidate-th of them drawn by `draw`; `frameRows` frame
// rows from the top are compared. A screen that shows only a part starts from a frame of
// notDrawn instead of black.
struct Screen {
    const char* name;
    const char* candidateName;
    int32_t candidates;
    int32_t frameRows;
    void (*draw)(Program& program, int32_t candidate);
    bool partial = false;
};

const Screen screens[] = {
    {"boot", "step", 96, frameHeight,
     [](Program& program, int32_t step) {
         program.bootScreen.progress = step;
         program.bootScreen.render();
     }},
    {"cracktro", "tick", 3000, greetingsTopRow,
     [](Program& program, int32_t tick) {
         // Candidates are drawn in order, so one more tick reaches the next.
         if (tick > 0) {
             program.cracktro.tick();
         }
         program.cracktro.render();
     }},
    {"trainer", "frame", 1, frameHeight,
     [](Program& program, int32_t) { program.trainerScreen.render(); }},
    {"panel", "frame", 1, 50 + 20,
     [](Program& program, int32_t) {
         PlayerGUI& panel = program.mainScreen.playerPanel;
         drawImage(program.framebuffer, panel.background, 0, panel.y);
     },
     true},
    {"verbs", "frame", 1, frameHeight,
     [](Program& program, int32_t) { program.mainScreen.commandBar.render(); }, true},
    {"end", "frame", 1, frameHeight,
     [](Program& program, int32_t) {
         program.endScreen.fadeIn = 248;
         program.endScreen.render();
     }},
};

// The dialog offering `sizes` multiples of the frame, candidates 1 to 12.
int checkDialog(const XwdImage& shot) {
    if (shot.width != dialogWidth || shot.height != dialogHeight) {
        std::printf("%dx%d: not the %dx%d of the setup dialog\n", shot.width, shot.height,
                    dialogWidth, dialogHeight);
        return 1;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(dialogWidth) * dialogHeight);
    long fewest = static_cast<long>(pixels.size());
    for (int32_t sizes = 1; sizes <= 12; ++sizes) {
        DisplaySettings settings;
        for (int32_t scale = 1; scale <= sizes; ++scale) {
            settings.modes.append({frameWidth * scale, frameHeight * scale});
        }
        SetupDialog dialog;
        openDialog(dialog, settings, frameWidth * sizes, frameHeight * sizes);
        DialogPixels target{pixels.data(), dialogWidth, dialogHeight};
        drawDialog(dialog, target);
        long differences =
            countDifferences(shot, {0, 0, dialogWidth, dialogHeight}, pixels, dialogHeight, fewest);
        if (differences == 0) {
            std::printf("the setup dialog offering %d sizes, up to %dx%d, exactly\n", sizes,
                        frameWidth * sizes, frameHeight * sizes);
            return 0;
        }
        fewest = std::min(fewest, differences);
    }
    std::printf("no setup dialog matches; the closest differs in %ld pixels\n", fewest);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const char* name = argc >= 3 ? argv[2] : "boot";
    const Screen* screen = nullptr;
    for (const Screen& s : screens) {
        screen = std::strcmp(s.name, name) == 0 ? &s : screen;
    }
    const bool dialog = std::strcmp(name, "dialog") == 0;
    if ((argc != 2 && argc != 3 && !(argc == 7 && screen != nullptr)) ||
        (screen == nullptr && !dialog)) {
        std::fputs("usage: frame-check SHOT.xwd|SHOT.png [boot|cracktro|trainer|panel|verbs|end "
                   "[X Y WIDTH HEIGHT]]\n"
                   "       frame-check SHOT.xwd|SHOT.png dialog\n",
                   stderr);
        return 2;
    }
    XwdImage shot;
    std::string error;
    const std::string path = argv[1];
    const bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    if (!(png ? readPngShot(path, shot, error) : readXwd(path, shot, error))) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (dialog) {
        return checkDialog(shot);
    }
    auto program = std::make_unique<Program>();
    if (!program->interfaceArchive.open("interface.qar") ||
        !loadFont(program->interfaceArchive, program->c64Font, "c64font.fnt", "c64font_0.png") ||
        !loadFont(program->interfaceArchive, program->mosaicFont, "sfintermosaic.fnt",
                  "sfintermosaic_0.png") ||
        !loadImage(program->interfaceArchive, program->endScreen.picture, "endscreen.png")) {
        std::fputs("frame-check: cannot load the screens' fonts and pictures from interface.qar\n",
                   stderr);
        return 1;
    }
    program->cracktro.load(0); // its logos, sine table and scroller text
    program->mainScreen.playerPanel.load(program->interfaceArchive);
    program->mainScreen.commandBar.load(program->interfaceArchive);
    WindowPlace place{0, 0, shot.width, shot.height};
    if (argc == 7) {
        place = {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])};
    }
    // A shot taken while the window changes size (the browser entering fullscreen) can be
    // smaller than the frame, which no screen fits.
    if (place.width < frameWidth || place.height < frameHeight) {
        std::printf("%dx%d: smaller than the %dx%d frame\n", place.width, place.height, frameWidth,
                    frameHeight);
        return 1;
    }
    program->geometry = computeFrameGeometry(place.width, place.height);
    const FrameGeometry& geometry = program->geometry;
    const int32_t windowRows = geometry.frameOffsetY + screen->frameRows * geometry.frameScale;
    std::vector<uint32_t> window(static_cast<size_t>(place.width) * place.height, 0);

    // Each candidate is first compared pixel for pixel of its frame, which is quick at any
    // enlargement; only one that matches there is enlarged and compared whole.
    long fewest = static_cast<long>(window.size());
    for (int32_t candidate = 0; candidate < screen->candidates; ++candidate) {
        std::fill(std::begin(program->framebuffer.pixels), std::end(program->framebuffer.pixels),
                  screen->partial ? notDrawn : 0u);
        screen->draw(*program, candidate);
        long differences = countFrameDifferences(shot, place, geometry, program->framebuffer,
                                                 screen->frameRows, fewest);
        if (differences == 0) {
            enlargeFrame(program->framebuffer, geometry, window.data(), place.width);
            differences = countDifferences(shot, place, window, windowRows, fewest);
        }
        if (differences == 0) {
            std::printf("%dx%d at %d-%d-%d bits: the %s screen at %s %d, exactly\n", place.width,
                        place.height, shot.redBits, shot.greenBits, shot.blueBits, screen->name,
                        screen->candidateName, candidate);
            return 0;
        }
        fewest = std::min(fewest, differences);
    }
    std::printf("%dx%d: no %s of the %s screen matches; the closest differs in %ld places\n",
                place.width, place.height, screen->candidateName, screen->name, fewest);
    return 1;
}
