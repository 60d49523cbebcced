/*
 * Reads a screenshot into XwdImage. readXwd loads the whole file and takes its header as
 * big-endian 32-bit fields. It checks the version, the format, the masks, the pixel size, and that
 * all rows fit in the file. It then builds each pixel from its bytes in the file's byte order and
 * pulls each channel out through its mask. readPngShot reads through readPng and keeps the low 24
 * bits of each pixel, with 8 bits for each channel.
 */
#include "xwd_image.h"

#include "canvas.h"

#include <bit>
#include <fstream>
#include <iterator>

namespace {

uint32_t readBigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
           uint32_t{bytes[at + 3]};
}

uint32_t extract(uint32_t pixel, uint32_t mask) {
    // Shifts the masked bits down to bit 0: mask 0xF800 has 11 trailing zeros, so pixel 0xFFFF
    // gives 31. readXwd refuses zero masks before any call.
    return (pixel & mask) >> std::countr_zero(mask);
}

} // namespace

bool readXwd(const std::string& path, XwdImage& image, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    // A missing file gives no bytes, so it is reported by the length check below.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    constexpr size_t fixedHeaderBytes = 100;
    if (bytes.size() < fixedHeaderBytes) {
        error = "too short for a header";
        return false;
    }
    // Field i is the 32-bit word at byte 4 * i of the header.
    auto field = [&](int index) { return readBigEndian32(bytes, 4 * static_cast<size_t>(index)); };
    const uint32_t headerBytes = field(0), version = field(1), format = field(2);
    const uint32_t width = field(4), height = field(5), byteOrder = field(7);
    const uint32_t bitsPerPixel = field(11), bytesPerLine = field(12);
    const uint32_t redMask = field(14), greenMask = field(15), blueMask = field(16);
    const uint32_t colours = field(19);
    if (version != 7 || format != 2 || redMask == 0 || greenMask == 0 || blueMask == 0) {
        error = "not a version 7 true-colour ZPixmap dump";
        return false;
    }
    if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) {
        error = "unsupported bits per pixel " + std::to_string(bitsPerPixel);
        return false;
    }
    // Pixel rows follow the header and its colour map, which has 12 bytes per entry.
    const uint64_t dataStart = uint64_t{headerBytes} + 12ull * colours;
    // The sizes are computed in 64 bits so that the products cannot wrap, and a line must hold at
    // least width whole pixels.
    if (width == 0 || height == 0 || width > 16384 || height > 16384 ||
        uint64_t{bytesPerLine} < uint64_t{width} * (bitsPerPixel / 8) ||
        dataStart + uint64_t{bytesPerLine} * height > bytes.size()) {
        error = "image data does not fit the file";
        return false;
    }

    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    // The number of set mask bits is the channel's depth: 0xF800 gives 5.
    image.redBits = std::popcount(redMask);
    image.greenBits = std::popcount(greenMask);
    image.blueBits = std::popcount(blueMask);
    image.channels.assign(static_cast<size_t>(width) * height, 0);
    const uint32_t pixelBytes = bitsPerPixel / 8;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &bytes[dataStart + uint64_t{y} * bytesPerLine + x * pixelBytes];
            uint32_t pixel = 0;
            for (uint32_t b = 0; b < pixelBytes; ++b) {
                // Byte order 0 puts the first byte lowest; any other value puts it highest.
                uint32_t shift = byteOrder == 0 ? 8 * b : 8 * (pixelBytes - 1 - b);
                pixel |= uint32_t{p[b]} << shift;
            }
            // Channels stay low-aligned and are not widened: a 5-bit red is at most 31.
            image.channels[size_t{y} * width + x] = extract(pixel, redMask) << 16 |
                                                    extract(pixel, greenMask) << 8 |
                                                    extract(pixel, blueMask);
        }
    }
    return true;
}

bool readPngShot(const std::string& path, XwdImage& image, std::string& error) {
    Canvas canvas;
    if (!readPng(path, canvas, error)) {
        return false;
    }
    image.width = canvas.width;
    image.height = canvas.height;
    image.redBits = image.greenBits = image.blueBits = 8;
    image.channels.resize(canvas.pixels.size());
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        // Drops whatever the top byte holds, keeping only red, green and blue.
        image.channels[i] = canvas.pixels[i] & 0xFFFFFF;
    }
    return true;
}
