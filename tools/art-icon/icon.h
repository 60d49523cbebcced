// The program's icon for the desktop's menus, task bars and file managers: the room's red
// guitar leaning across the closing picture's striped sunset and grid, on a rounded tile.
// Used by icon-art, which writes one PNG per size; build-time tool only.
#pragma once

#include "canvas.h"

#include <array>
#include <cstdint>

// The sizes the desktop asks for, in pixels square.
constexpr std::array<int32_t, 7> iconSizes = {16, 24, 32, 48, 64, 128, 256};

// The largest size drawn pixel by pixel; the larger ones enlarge it by a whole factor, as the
// program enlarges its frame, so that they keep its pixels sharp.
constexpr int32_t iconDrawnSize = 64;

// The icon drawn at `size` pixels square (32, 48 or 64): every shape is placed in proportion
// to the size and sampled at its pixels, so each size gets pixels of its own. The smaller sizes
// would lose the guitar's neck this way and are drawn by hand in pixel sheets instead.
Canvas drawIcon(int32_t size);

// The picture enlarged `factor` times, each pixel a square of factor x factor.
Canvas enlarged(const Canvas& picture, int32_t factor);
