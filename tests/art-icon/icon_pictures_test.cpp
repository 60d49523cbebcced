// The program's icon at every size the desktop asks for, read back from the generated files:
// a tile of exactly its size, the guitar with its neck and the sunset still there at the
// smallest sizes, and the largest sizes as sharp as the drawn one.
#include "canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr int32_t sizes[] = {16, 24, 32, 48, 64, 128, 256};

Canvas load(int32_t size) {
    Canvas icon;
    std::string error;
    const std::string path =
        std::string(ICON_DIR) + "/crush-and-shatter-" + std::to_string(size) + ".png";
    if (!readPng(path, icon, error)) {
        ADD_FAILURE() << error;
    }
    return icon;
}

int32_t countColour(const Canvas& icon, uint32_t colour) {
    int32_t count = 0;
    for (uint32_t pixel : icon.pixels) {
        count += pixel == colour ? 1 : 0;
    }
    return count;
}

// A desktop puts each file in the folder of its size and draws it unscaled there, so the
// picture must be that size; the tile's rounded corners leave the picture's corners clear,
// and every pixel is either the tile's or fully clear.
TEST(Icon, EverySizeIsARoundedTileOfExactlyItsSize) {
    for (int32_t size : sizes) {
        SCOPED_TRACE(testing::Message() << size << " px");
        const Canvas icon = load(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        for (int32_t corner : {0, size - 1}) {
            EXPECT_EQ(icon.at(corner, corner) >> 24, 0u);
            EXPECT_EQ(icon.at(corner, size - 1 - corner) >> 24, 0u);
        }
        EXPECT_EQ(icon.at(size / 2, size / 2) >> 24, 0xFFu);
        for (uint32_t pixel : icon.pixels) {
            ASSERT_TRUE((pixel >> 24) == 0 || (pixel >> 24) == 0xFF) << std::hex << pixel;
        }
    }
}

// What makes the icon recognisable must survive at every size: the guitar's red body, its
// neck (the first thing lost when a picture is merely sampled smaller), and the sun.
TEST(Icon, EverySizeShowsTheGuitarWithItsNeckBeforeTheSun) {
    constexpr uint32_t bodyColours[] = {0xFF8E1618, 0xFFC82A24, 0xFFF0643C};
    constexpr uint32_t neckColour = 0xFFD09858;
    constexpr uint32_t sunYellow = 0xFFB8C76F;
    for (int32_t size : sizes) {
        SCOPED_TRACE(testing::Message() << size << " px");
        const Canvas icon = load(size);
        int32_t body = 0;
        for (uint32_t colour : bodyColours) {
            body += countColour(icon, colour);
        }
        EXPECT_GE(body, size * size / 20) << "the guitar's body covers too little";
        EXPECT_GE(countColour(icon, neckColour), size / 4) << "the neck is broken up or gone";
        EXPECT_GT(countColour(icon, sunYellow), 0) << "no sun";
    }
}

// The sizes above the drawn one enlarge it by whole factors, pixel for pixel, never blurred.
TEST(Icon, TheLargestSizesAreTheDrawnOneEnlargedPixelForPixel) {
    const Canvas drawn = load(64);
    for (int32_t size : {128, 256}) {
        SCOPED_TRACE(testing::Message() << size << " px");
        const Canvas icon = load(size);
        ASSERT_EQ(icon.width, size);
        const int32_t factor = size / 64;
        for (int32_t y = 0; y < size; ++y) {
            for (int32_t x = 0; x < size; ++x) {
                ASSERT_EQ(icon.at(x, y), drawn.at(x / factor, y / factor)) << x << ", " << y;
            }
        }
    }
}

} // namespace
