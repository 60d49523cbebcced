// windows-icon: packs PNG pictures into the program file's icon.
// Usage: windows-icon OUTPUT.ico PICTURE.png...
#include "icon_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>

int main(int argc, char** argv) {
    // Needs the output path and at least one picture.
    if (argc < 3) {
        std::fputs("usage: windows-icon OUTPUT.ico PICTURE.png...\n", stderr);
        return 2;
    }
    std::vector<IconPicture> pictures;
    for (int i = 2; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "%s: cannot open\n", argv[i]);
            // Stops at the first bad input, before the output file is opened or written.
            return 1;
        }
        // Reads the whole file; the extra parentheses keep this from parsing as a function
        // declaration.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
        IconPicture picture;
        std::string error;
        if (!readIconPicture(std::move(bytes), picture, error)) {
            std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
            return 1;
        }
        pictures.push_back(std::move(picture));
    }
    std::vector<uint8_t> icon = packIcon(std::move(pictures));
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(icon.data()),
              static_cast<std::streamsize>(icon.size()));
    // A failed open leaves the stream failed, so the write does nothing and this check reports it
    // too.
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return 1;
    }
    return 0;
}
