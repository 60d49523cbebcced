// icon-art SHEETS OUT: draws the program's icon at every size the desktop asks for into the
// folder OUT as crush-and-shatter-<size>.png. The sizes from 32 pixels up are drawn from the
// room's guitar and the closing picture's sunset; 16 and 24 come from the hand-drawn pixel
// sheets icon_16.txt and icon_24.txt in the folder SHEETS. Run by the build; the same sources
// always give the same files.
#include "icon.h"
#include "pixel_sheet.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon-art SHEETS OUT\n");
        return 2;
    }
    const std::string sheets = argv[1];
    const std::string out = argv[2];

    const Canvas drawn = drawIcon(iconDrawnSize);
    for (int32_t size : iconSizes) {
        Canvas icon;
        if (size < 32) {
            std::string error;
            const std::string name = "icon_" + std::to_string(size) + ".txt";
            if (!loadPixelSheet(sheets + "/" + name, icon, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            if (icon.width != size || icon.height != size) {
                std::fprintf(stderr, "%s: the icon is %d x %d pixels\n", name.c_str(), size, size);
                return 1;
            }
        } else if (size <= iconDrawnSize) {
            icon = drawIcon(size);
        } else {
            icon = enlarged(drawn, size / iconDrawnSize);
        }
        if (!writePng(out + "/crush-and-shatter-" + std::to_string(size) + ".png", icon)) {
            return 1;
        }
    }
    return 0;
}
