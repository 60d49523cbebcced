/*
 * Lays out a FrameSheet's frames on one canvas, four to a row with each caption beneath, and
 * compares it with the golden PNG in red, green and blue only. matchesGolden draws the actual
 * sheet. With CAS_APPROVE_FRAMES set to 1 it writes that sheet as the golden picture. Otherwise it
 * reads the golden picture, checks its size, and compares each frame cell with compareCell,
 * marking differences magenta on a dimmed golden copy. Failures write the actual, golden and diff
 * pictures to frame-failures; a pass deletes them.
 */
#include "frames/frame_sheet.h"

#include "canvas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The sheet's layout: frames in rows of up to four, each with a caption strip under it.
constexpr int32_t columnsMax = 4;
constexpr int32_t captionHeight = 12;
constexpr int32_t gap = 4;
// Each cell is a frame plus a gap. Cells start one gap in, so four columns make a sheet
// 4·cellWidth + gap wide.
constexpr int32_t cellWidth = frameWidth + gap;
constexpr int32_t cellHeight = frameHeight + captionHeight + gap;
constexpr uint32_t sheetBackground = 0xFF303030;
constexpr uint32_t captionInk = 0xFFC0C0C0;
constexpr uint32_t differingPixel = 0xFFFF00FF;
constexpr uint32_t rgbMask = 0x00FFFFFF;

struct Cell {
    int32_t x;
    int32_t y;
};

// Clamped to 1..4: 0 frames give 1 column, 6 frames give 4. An empty sheet still has one blank
// cell.
int32_t columnsOf(size_t frameCount) {
    return static_cast<int32_t>(std::min<size_t>(std::max<size_t>(frameCount, 1), columnsMax));
}

// Index 5 lands in column 1, row 1, at (cellWidth + gap, cellHeight + gap).
Cell cellOf(size_t index) {
    return {static_cast<int32_t>(index % columnsMax) * cellWidth + gap,
            static_cast<int32_t>(index / columnsMax) * cellHeight + gap};
}

Canvas blankSheet(size_t frameCount) {
    // Rows round up, so 5 frames need 2. Zero frames give 0 rows, which the max below raises to 1.
    const int32_t rows = static_cast<int32_t>((frameCount + columnsMax - 1) / columnsMax);
    return Canvas(columnsOf(frameCount) * cellWidth + gap, std::max(rows, 1) * cellHeight + gap,
                  sheetBackground);
}

Canvas drawSheet(const FrameSheet& sheet, const BitmapFont& captionFont) {
    Canvas canvas = blankSheet(sheet.frames.size());
    // A single caption buffer is reused for every frame.
    auto caption = std::make_unique<Framebuffer>();
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const Cell cell = cellOf(i);
        for (int32_t y = 0; y < frameHeight; ++y) {
            for (int32_t x = 0; x < frameWidth; ++x) {
                // Frame pixels are ORed with an opaque alpha before going on the canvas.
                canvas.set(cell.x + x, cell.y + y, 0xFF000000 | sheet.frames[i]->at(x, y));
            }
        }
        // Cleared to opaque black each time so the previous frame's caption does not show through.
        std::fill(std::begin(caption->pixels), std::end(caption->pixels), 0xFF000000);
        drawText(*caption, sheet.captions[i].c_str(), captionFont, 2, 2, captionInk);
        // Only the top captionHeight rows are copied, so caption text reaching lower is cut off.
        for (int32_t y = 0; y < captionHeight; ++y) {
            for (int32_t x = 0; x < frameWidth; ++x) {
                canvas.set(cell.x + x, cell.y + frameHeight + y, caption->at(x, y));
            }
        }
    }
    return canvas;
}

// Written as 8-bit RGB, so that viewers show the frame's black as black.
bool writeRgbPng(const std::filesystem::path& path, const Canvas& canvas) {
    // Three bytes per pixel, red from bits 16–23, green from 8–15, blue from 0–7; alpha is
    // dropped.
    std::vector<uint8_t> rgb(canvas.pixels.size() * 3);
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        const uint32_t p = canvas.pixels[i];
        rgb[3 * i + 0] = static_cast<uint8_t>(p >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(p >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(p);
    }
    std::vector<uint8_t> png;
    if (!encodePng(rgb.data(), canvas.width, canvas.height, 3, png)) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A file that could not be opened or written shows up here as false.
    return static_cast<bool>(out);
}

std::string hexColour(uint32_t pixel) {
    char text[8];
    // '#', six hex digits and the terminator fill the 8 bytes exactly; the mask drops alpha so at
    // most six digits print.
    std::snprintf(text, sizeof text, "#%06X", pixel & rgbMask);
    return text;
}

// What differs in one frame: how many pixels, where, and the first of them.
struct FrameDifference {
    int64_t pixels = 0;
    // The box starts inverted so the first differing pixel sets all four edges. A frame with no
    // differences keeps it inverted but is never reported.
    int32_t left = frameWidth, top = frameHeight, right = -1, bottom = -1;
    int32_t firstX = 0, firstY = 0;
    uint32_t golden = 0, actual = 0;
};

FrameDifference compareCell(const Canvas& actual, const Canvas& golden, Cell cell, Canvas& diff) {
    FrameDifference d;
    for (int32_t y = 0; y < frameHeight; ++y) {
        for (int32_t x = 0; x < frameWidth; ++x) {
            const uint32_t a = actual.at(cell.x + x, cell.y + y);
            const uint32_t g = golden.at(cell.x + x, cell.y + y);
            // Alpha is ignored, matching the RGB-only PNGs.
            if ((a & rgbMask) == (g & rgbMask)) {
                continue;
            }
            // The post-increment records only the pixel found while the count was still 0.
            if (d.pixels++ == 0) {
                d.firstX = x;
                d.firstY = y;
                d.golden = g;
                d.actual = a;
            }
            d.left = std::min(d.left, x);
            d.right = std::max(d.right, x);
            d.top = std::min(d.top, y);
            d.bottom = std::max(d.bottom, y);
            diff.set(cell.x + x, cell.y + y, differingPixel);
        }
    }
    return d;
}

// The golden sheet dimmed to grey, for the differing pixels to stand out on.
Canvas dimmed(const Canvas& golden) {
    Canvas out = golden;
    for (uint32_t& p : out.pixels) {
        // Dividing the sum by 9 gives a third of the mean: white becomes 765/9 = 85, a dark grey
        // that keeps magenta visible.
        const uint32_t grey = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 9;
        p = 0xFF000000 | grey << 16 | grey << 8 | grey;
    }
    return out;
}

} // namespace

void FrameSheet::add(const Framebuffer& frame, std::string caption) {
    frames.push_back(std::make_unique<Framebuffer>(frame));
    captions.push_back(std::move(caption));
}

::testing::AssertionResult matchesGolden(const FrameSheet& sheet, const BitmapFont& captionFont) {
    const std::filesystem::path goldenPath =
        std::filesystem::path(CAS_GOLDEN_FRAMES_DIR) / (sheet.name + ".png");
    const Canvas actual = drawSheet(sheet, captionFont);

    const char* approve = std::getenv("CAS_APPROVE_FRAMES");
    // Only the exact value "1" approves; any other value compares.
    if (approve != nullptr && std::string(approve) == "1") {
        // Approval overwrites the golden picture without comparing, and always passes once
        // written.
        if (!writeRgbPng(goldenPath, actual)) {
            return ::testing::AssertionFailure() << "cannot write " << goldenPath.string();
        }
        return ::testing::AssertionSuccess() << "approved " << goldenPath.string();
    }

    // Resolved against the working folder at the time of the call.
    const std::filesystem::path failures = std::filesystem::absolute("frame-failures");
    const std::filesystem::path actualPath = failures / (sheet.name + ".actual.png");
    const std::filesystem::path goldenCopy = failures / (sheet.name + ".golden.png");
    const std::filesystem::path diffPath = failures / (sheet.name + ".diff.png");
    auto writeActual = [&] {
        // Creates the folder first; the golden and diff writes further down rely on it existing.
        std::filesystem::create_directories(failures);
        writeRgbPng(actualPath, actual);
    };

    Canvas golden;
    std::string error;
    if (!readPng(goldenPath.string(), golden, error)) {
        writeActual();
        return ::testing::AssertionFailure()
               << "no golden frames for " << sheet.name << " (" << error
               << "); look at the frames in " << actualPath.string()
               << " and approve them with `make approve-frames`";
    }
    // Sheets with different frame counts but the same rows and columns pass this check and are
    // caught cell by cell below.
    if (golden.width != actual.width || golden.height != actual.height) {
        writeActual();
        return ::testing::AssertionFailure()
               << goldenPath.string() << " holds a sheet of " << golden.width << "x"
               << golden.height << " pixels, the test renders " << actual.width << "x"
               << actual.height << " (" << sheet.frames.size()
               << " frames): frames were added or removed; look at " << actualPath.string()
               << " and approve them with `make approve-frames`";
    }

    // The diff starts as the dimmed golden sheet; compareCell paints each differing pixel magenta
    // into it.
    Canvas diff = dimmed(golden);
    std::ostringstream report;
    int32_t differingFrames = 0;
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        // Only the frame area of each cell is compared, never its caption strip.
        const FrameDifference d = compareCell(actual, golden, cellOf(i), diff);
        if (d.pixels == 0) {
            continue;
        }
        ++differingFrames;
        report << "\n  frame " << i << " \"" << sheet.captions[i] << "\": " << d.pixels
               << " pixels differ in x " << d.left << ".." << d.right << ", y " << d.top << ".."
               << d.bottom << "; first at (" << d.firstX << ", " << d.firstY << "): golden "
               << hexColour(d.golden) << ", actual " << hexColour(d.actual);
    }
    if (differingFrames == 0) {
        // The pictures of an earlier failure would only mislead now.
        for (const std::filesystem::path& stale : {actualPath, goldenCopy, diffPath}) {
            // Removing a file that is absent returns false rather than failing.
            std::filesystem::remove(stale);
        }
        return ::testing::AssertionSuccess();
    }
    // The actual sheet is written first because writeActual also creates the folder the next two
    // writes need.
    writeActual();
    writeRgbPng(goldenCopy, golden);
    writeRgbPng(diffPath, diff);
    return ::testing::AssertionFailure()
           << differingFrames << " of " << sheet.frames.size() << " frames differ from "
           << goldenPath.string() << ":" << report.str() << "\n  actual: " << actualPath.string()
           << "\n  golden: " << goldenCopy.string()
           << "\n  differing pixels (magenta): " << diffPath.string();
}
