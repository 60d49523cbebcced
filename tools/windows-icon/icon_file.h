// Packs PNG pictures into a Windows icon file (.ico) for the program file's icon group, each
// picture stored as the PNG it is, as Windows reads icons since Vista. Used by the build-time
// tool windows-icon and its tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct IconPicture {
    std::vector<uint8_t> png;
    int32_t width = 0;  // pixels, 1 to 256
    int32_t height = 0; // pixels, 1 to 256
};

// Takes a PNG file's bytes and reads its size from the header. False, with the reason in
// `error`, when the bytes are not a PNG or the picture is larger than 256 pixels either way.
bool readIconPicture(std::vector<uint8_t> png, IconPicture& picture, std::string& error);

// The .ico file: its header, one directory entry per picture (smallest first, 32 bits per
// pixel), then the pictures' bytes in the same order.
std::vector<uint8_t> packIcon(std::vector<IconPicture> pictures);
