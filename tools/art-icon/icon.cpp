#include "icon.h"

#include "end_screen.h"
#include "guitar.h"
#include "palette.h"
#include "shading.h"

#include <algorithm>
#include <cmath>

namespace {

using enum HomeColour;

constexpr uint32_t tileEdge = rgb(0x140c24);

// Positions on the drawn 64-pixel icon, placed in proportion on the smaller ones.
struct Layout {
    float unit; // pixels per unit of the 64-pixel layout

    int32_t at(float units) const { return static_cast<int32_t>(std::floor(units * unit)); }
};

// The tile: a square with rounded corners `inset` pixels inside the picture.
bool onTile(int32_t size, int32_t inset, float radius, int32_t x, int32_t y) {
    const float cx = static_cast<float>(x) + 0.5f;
    const float cy = static_cast<float>(y) + 0.5f;
    const float low = static_cast<float>(inset);
    const float high = static_cast<float>(size - inset);
    if (cx < low || cy < low || cx > high || cy > high) {
        return false;
    }
    const float nearestX = std::clamp(cx, low + radius, high - radius);
    const float nearestY = std::clamp(cy, low + radius, high - radius);
    const float dx = cx - nearestX;
    const float dy = cy - nearestY;
    return dx * dx + dy * dy <= radius * radius;
}

// The ground: a grid in perspective running to the sun's foot, its rows closer together
// toward the horizon.
void drawGrid(Canvas& c, const Layout& l, int32_t vanishX, int32_t horizon) {
    const int32_t bottom = c.height - 1;
    c.fillRect(0, horizon, c.width, c.height - horizon, home(blue));
    for (int32_t k = -5; k <= 5; ++k) {
        const float step = static_cast<float>(k);
        drawLine(c, vanishX + l.at(step * 4.0f), horizon, vanishX + l.at(step * 16.0f), bottom,
                 home(purple));
    }
    const int32_t rows = 4;
    for (int32_t row = 1; row <= rows; ++row) {
        const int32_t y = horizon + (bottom - horizon) * row * row / (rows * rows);
        c.fillRect(0, y, c.width, 1, home(purple));
    }
    c.fillRect(0, horizon, c.width, 1, home(lightBlue));
}

} // namespace

Canvas drawIcon(int32_t size) {
    const Layout l{static_cast<float>(size) / static_cast<float>(iconDrawnSize)};
    const int32_t inset = std::max(1, size / 32);
    const float cornerRadius = static_cast<float>(size) / 8.0f;

    // The scene fills the whole square first and is cut to the tile at the end.
    Canvas scene(size, size, home(black));
    const int32_t horizon = l.at(41.0f);
    const int32_t sunX = l.at(40.0f);
    const struct {
        float x, y;
        HomeColour colour;
    } stars[] = {{12, 9, lightGrey},  {22, 20, grey}, {33, 6, grey},
                 {56, 14, lightGrey}, {8, 30, grey},  {50, 27, grey}};
    for (const auto& star : stars) {
        scene.set(l.at(star.x), l.at(star.y), home(star.colour));
    }
    // The closing picture's sunset, its stripes widening half as fast.
    const int32_t stripePeriod = std::max(2, l.at(4.0f));
    drawStripedSun(scene, sunX, horizon, l.at(19.0f), stripePeriod, 2 * stripePeriod);
    drawGrid(scene, l, sunX, horizon);
    // A glint in the sky; on the small sizes its arms would blur into a blot.
    if (size >= 48) {
        drawSparkle(scene, l.at(14.0f), l.at(15.0f), l.at(3.0f), home(white));
    } else {
        scene.set(l.at(14.0f), l.at(15.0f), home(white));
    }
    drawGuitar(scene, {l.unit * 24.0f, l.unit * 42.0f}, 38.0f, l.unit * 1.7f);

    Canvas icon(size, size);
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            if (onTile(size, inset + 1, cornerRadius - 1.0f, x, y)) {
                icon.set(x, y, scene.at(x, y));
            } else if (onTile(size, inset, cornerRadius, x, y)) {
                icon.set(x, y, tileEdge);
            }
        }
    }
    return icon;
}

Canvas enlarged(const Canvas& picture, int32_t factor) {
    Canvas result(picture.width * factor, picture.height * factor);
    for (int32_t y = 0; y < result.height; ++y) {
        for (int32_t x = 0; x < result.width; ++x) {
            result.set(x, y, picture.at(x / factor, y / factor));
        }
    }
    return result;
}
