// Whole frames checked against approved golden pictures. A frame test collects the frames it
// renders, each with a caption, into a sheet and compares the sheet with its golden PNG under
// tests/frames/golden, pixel for pixel in red, green and blue (alpha is never shown). Used by
// the frame tests; main thread only.
#pragma once

#include "core/framebuffer.h"
#include "render/font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct FrameSheet {
    std::string name; // the golden picture is golden/NAME.png
    std::vector<std::unique_ptr<Framebuffer>> frames;
    std::vector<std::string> captions; // one per frame, drawn under it for the reviewer

    explicit FrameSheet(std::string sheetName) : name(std::move(sheetName)) {}

    void add(const Framebuffer& frame, std::string caption);
};

// Whether every frame of the sheet equals the golden picture's frame in the same place. On a
// difference, the actual sheet, the golden one and a picture of the differing pixels are
// written to frame-failures/ in the working folder, and the message names them and every
// frame that differs. With CAS_APPROVE_FRAMES=1 in the environment the sheet is written as the
// new golden picture instead. Captions are drawn in `captionFont` and are not compared.
::testing::AssertionResult matchesGolden(const FrameSheet& sheet, const BitmapFont& captionFont);
