/*
 * Checks that a byte buffer is a PNG whose header gives a size of 1 to 256 pixels each way, and
 * packs such pictures into an icon file. readIconPicture takes the width and height from the
 * header chunk and keeps the bytes unchanged. packIcon orders the pictures by width and writes a
 * six-byte header, then one sixteen-byte entry per picture, then the PNG bytes in the same order.
 * Each entry gives the length and file offset of its picture.
 */
#include "icon_file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, the header chunk's length and type, and its width and height.
constexpr size_t pngSizeEnd = 8 + 4 + 4 + 4 + 4;
constexpr size_t iconHeaderBytes = 6;
constexpr size_t iconEntryBytes = 16;

// PNG stores integers most significant byte first, so bytes 00 00 01 00 give 256.
uint32_t bigEndian32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// Lowest byte first, dropping any bytes above `bytes`; for example, 0x0120 with 2 bytes gives 0x20
// then 0x01.
void putLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

} // namespace

bool readIconPicture(std::vector<uint8_t> png, IconPicture& picture, std::string& error) {
    // The chunk type sits at offset 12, after the 8-byte signature and the 4-byte chunk length.
    if (png.size() < pngSizeEnd || std::memcmp(png.data(), pngSignature, 8) != 0 ||
        std::memcmp(png.data() + 12, "IHDR", 4) != 0) {
        error = "not a PNG picture";
        return false;
    }
    uint32_t width = bigEndian32(png.data() + 16);
    uint32_t height = bigEndian32(png.data() + 20);
    if (width < 1 || height < 1 || width > 256 || height > 256) {
        error = "an icon picture is 1 to 256 pixels each way, not " + std::to_string(width) + "x" +
                std::to_string(height);
        return false;
    }
    picture.png = std::move(png);
    picture.width = static_cast<int32_t>(width);
    picture.height = static_cast<int32_t>(height);
    return true;
}

std::vector<uint8_t> packIcon(std::vector<IconPicture> pictures) {
    // Stable, so pictures of equal width keep the order they were given in.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const IconPicture& a, const IconPicture& b) { return a.width < b.width; });
    std::vector<uint8_t> out;
    putLittleEndian(out, 0, 2); // reserved
    putLittleEndian(out, 1, 2); // an icon, not a cursor
    putLittleEndian(out, static_cast<uint32_t>(pictures.size()), 2);

    // The first picture starts after the header and all entries; for example, three pictures start
    // at 6 + 3 × 16 = 54.
    size_t offset = iconHeaderBytes + iconEntryBytes * pictures.size();
    for (const IconPicture& picture : pictures) {
        // A side of 256 pixels is written as 0, which the byte cannot hold.
        out.push_back(static_cast<uint8_t>(picture.width & 0xFF));
        out.push_back(static_cast<uint8_t>(picture.height & 0xFF));
        out.push_back(0);            // no palette
        out.push_back(0);            // reserved
        putLittleEndian(out, 1, 2);  // colour planes
        putLittleEndian(out, 32, 2); // bits per pixel
        putLittleEndian(out, static_cast<uint32_t>(picture.png.size()), 4);
        putLittleEndian(out, static_cast<uint32_t>(offset), 4);
        offset += picture.png.size();
    }
    for (const IconPicture& picture : pictures) {
        out.insert(out.end(), picture.png.begin(), picture.png.end());
    }
    return out;
}
