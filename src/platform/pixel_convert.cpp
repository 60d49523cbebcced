/*
 * Converts a window buffer of 0xAARRGGBB words into display memory one row at a time, each
 * destination row starting pitchBytes after the previous one. convertPixels picks a row writer by
 * depth: a plain copy, a three-byte split, or 16-bit packing through a stack buffer.
 * convertPixelsToRgba instead reorders each word so that its bytes in memory read R, G, B, A.
 */
#include "platform/pixel_convert.h"

#include <bit>
#include <cstring>

namespace {

// Keeps the top 5, 6 and 5 bits. For 0x00FF8040: r 255 becomes 31, g 128 becomes 32, b 64 becomes
// 8, giving 0xF800 | 0x400 | 8 = 0xFC08.
uint16_t to565(uint32_t pixel) {
    uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// Five bits per channel, with the top bit left 0. The same 0x00FF8040 gives 0x7C00 | 0x200 | 8 =
// 0x7E08.
uint16_t to555(uint32_t pixel) {
    uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

// Packs a row in chunks through an aligned buffer, so that the packing loop vectorises
// whatever the alignment of the display memory.
template <uint16_t (*pack)(uint32_t)>
void convertRow16(const uint32_t* source, int32_t width, uint8_t* row) {
    // A 256-entry buffer takes 512 bytes of stack. A 640-pixel row is packed as 256, 256 and then
    // 128 pixels.
    constexpr int32_t chunk = 256;
    uint16_t packed[chunk];
    for (int32_t start = 0; start < width; start += chunk) {
        int32_t n = width - start < chunk ? width - start : chunk;
        for (int32_t x = 0; x < n; ++x) {
            packed[x] = pack(source[start + x]);
        }
        // Copying bytes at offset 2 * start means the destination needs no 2-byte alignment.
        std::memcpy(row + 2 * static_cast<size_t>(start), packed, 2 * static_cast<size_t>(n));
    }
}

void convertRow24(const uint32_t* source, int32_t width, uint8_t* row) {
    for (int32_t x = 0; x < width; ++x) {
        uint32_t pixel = source[x];
        // Bytes are written low first and alpha is dropped, so 0x00FF8040 becomes 40 80 FF.
        row[3 * x + 0] = static_cast<uint8_t>(pixel);
        row[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(pixel >> 16);
    }
}

} // namespace

void convertPixels(const uint32_t* source, int32_t width, int32_t height, int32_t pixelDepth,
                   uint8_t* destination, int32_t pitchBytes) {
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* sourceRow = source + static_cast<size_t>(y) * width;
        uint8_t* row = destination + static_cast<size_t>(y) * pitchBytes;
        // The depth is tested on every row. An unknown depth hits the default on the first row,
        // before anything is written.
        switch (pixelDepth) {
        case 32:
            std::memcpy(row, sourceRow, sizeof(uint32_t) * static_cast<size_t>(width));
            break;
        case 24:
            convertRow24(sourceRow, width, row);
            break;
        case 16:
            convertRow16<to565>(sourceRow, width, row);
            break;
        case 15:
            convertRow16<to555>(sourceRow, width, row);
            break;
        default:
            return;
        }
    }
}

void convertPixelsToRgba(const uint32_t* source, int32_t width, int32_t height,
                         uint8_t* destination, int32_t pitchBytes) {
    // Each pixel is written as one word whose bytes in memory are R, G, B, A: red and blue
    // exchange places, green stays, alpha becomes opaque.
    static_assert(std::endian::native == std::endian::little, "words are stored low byte first");
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* sourceRow = source + static_cast<size_t>(y) * width;
        uint8_t* row = destination + static_cast<size_t>(y) * pitchBytes;
        for (int32_t x = 0; x < width; ++x) {
            uint32_t pixel = sourceRow[x];
            // For 0x00FF8040 the result is 0xFF4080FF, stored little-endian as FF 80 40 FF.
            uint32_t rgba =
                0xFF000000u | (pixel & 0x0000FF00u) | (pixel >> 16 & 0xFFu) | (pixel & 0xFFu) << 16;
            std::memcpy(row + 4 * static_cast<size_t>(x), &rgba, 4);
        }
    }
}
