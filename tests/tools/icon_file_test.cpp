/*
 * Tests packIcon and readIconPicture with hand-made PNG starts: the signature, the IHDR chunk's
 * length and type, the size as big-endian words, and the header's remaining fields. Filler bytes
 * follow, made from their index and the width, so pictures of different sizes have different
 * bytes. The packing test reads the icon's 6-byte header and 16-byte entries back as little-endian
 * numbers and follows each entry's offset to its picture. The reading test lists inputs that must
 * be taken or refused, and checks that an error is given exactly when one is refused.
 */
#include "icon_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The start of a PNG file of the given size, followed by `extraBytes` bytes of picture data.
std::vector<uint8_t> pngBytes(uint32_t width, uint32_t height, size_t extraBytes) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    // Bit depth 8 and colour type 6 (RGBA), then zero compression, filter and interlace.
    png.insert(png.end(), {8, 6, 0, 0, 0});
    for (size_t i = 0; i < extraBytes; ++i) {
        png.push_back(static_cast<uint8_t>(i * 7 + width));
    }
    return png;
}

uint32_t littleEndian(const std::vector<uint8_t>& bytes, size_t at, int count) {
    uint32_t value = 0;
    // Reads from the last byte down, so the first byte ends up lowest: bytes 03 00 give 3.
    // bytes.at throws past the end, so a short icon fails the test.
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes.at(at + i);
    }
    return value;
}

IconPicture picture(uint32_t side, size_t extraBytes) {
    IconPicture result;
    std::string error;
    EXPECT_TRUE(readIconPicture(pngBytes(side, side, extraBytes), result, error)) << error;
    return result;
}

TEST(WindowsIcon, PicturesArePackedSmallestFirstEachWhereItsEntryPoints) {
    // Given out of size order (256, 16, 48), so the expected order below shows that packIcon sorts
    // them.
    std::vector<IconPicture> pictures = {picture(256, 40), picture(16, 3), picture(48, 10)};
    std::vector<uint8_t> icon = packIcon(pictures);

    EXPECT_EQ(littleEndian(icon, 0, 2), 0u);
    EXPECT_EQ(littleEndian(icon, 2, 2), 1u) << "an icon, not a cursor";
    // An assertion, since the loop below reads three entries.
    ASSERT_EQ(littleEndian(icon, 4, 2), 3u);
    const struct {
        uint8_t sideByte; // 256 pixels are written as 0
        uint32_t side;
        size_t extraBytes;
    } expected[] = {{16, 16, 3}, {48, 48, 10}, {0, 256, 40}};
    // The first picture must start right after the header and the three entries: 6 + 48 = 54.
    size_t end = 6 + 3 * 16;
    for (size_t i = 0; i < 3; ++i) {
        // Entries start at 6, 22 and 38.
        size_t entry = 6 + 16 * i;
        EXPECT_EQ(icon[entry], expected[i].sideByte) << "width of entry " << i;
        EXPECT_EQ(icon[entry + 1], expected[i].sideByte) << "height of entry " << i;
        EXPECT_EQ(littleEndian(icon, entry + 4, 2), 1u) << "planes";
        EXPECT_EQ(littleEndian(icon, entry + 6, 2), 32u) << "bits per pixel";
        uint32_t lengthBytes = littleEndian(icon, entry + 8, 4);
        uint32_t offset = littleEndian(icon, entry + 12, 4);
        std::vector<uint8_t> png =
            pngBytes(expected[i].side, expected[i].side, expected[i].extraBytes);
        ASSERT_EQ(lengthBytes, png.size()) << "entry " << i;
        // Checked before the slice below so that the copy stays inside the icon.
        ASSERT_LE(offset + lengthBytes, icon.size());
        EXPECT_EQ(std::vector<uint8_t>(icon.begin() + offset, icon.begin() + offset + lengthBytes),
                  png)
            << "entry " << i;
        EXPECT_EQ(offset, end) << "the pictures follow each other in the entries' order";
        // The next picture must begin where this one ends.
        end = offset + lengthBytes;
    }
    // No bytes may follow the last picture.
    EXPECT_EQ(end, icon.size());
}

TEST(WindowsIcon, OnlyPngPicturesOfUpTo256PixelsAreTaken) {
    std::vector<uint8_t> notPng = pngBytes(32, 32, 0);
    // Spoils the signature's 'P'.
    notPng[1] = 'B';
    std::vector<uint8_t> noHeader = pngBytes(32, 32, 0);
    // Byte 12 is the 'I' of the chunk type, so the first chunk is no longer IHDR.
    noHeader[12] = 'i';
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool taken;
    } cases[] = {
        {"32 x 32", pngBytes(32, 32, 0), true},
        {"256 x 256", pngBytes(256, 256, 0), true},
        {"257 wide", pngBytes(257, 256, 0), false},
        {"257 high", pngBytes(256, 257, 0), false},
        {"0 wide", pngBytes(0, 16, 0), false},
        {"another signature", notPng, false},
        {"no header chunk first", noHeader, false},
        {"cut before the height", std::vector<uint8_t>(notPng.begin(), notPng.begin() + 22), false},
        {"empty", {}, false},
    };
    for (const auto& c : cases) {
        IconPicture result;
        std::string error;
        EXPECT_EQ(readIconPicture(c.bytes, result, error), c.taken) << c.what;
        // The error is set exactly when the picture is refused.
        EXPECT_EQ(error.empty(), c.taken) << c.what;
    }
}

} // namespace
