/*
 * Builds the 320 x 200 closing picture back to front: a black fill, stars, the striped sun, the
 * grid over the ground, the two chrome words, and then the two text lines. The sun stops at the
 * row above the horizon and the grid starts on it, so the two never overlap. A failure from the
 * block letters stops drawing and leaves its message in `error`. drawStripedSun is exported for
 * the icon.
 */
#include "end_screen.h"

#include "logo.h"
#include "palette.h"
#include "shading.h"

#include <cstdlib>

namespace {

using enum HomeColour;

// Sky above this row, grid from it down.
constexpr int32_t horizonY = 150;
constexpr int32_t vanishX = endScreenWidth / 2;

// Stars at fixed places: a small generator with a fixed seed scatters them the same way on
// every build, dimmer ones more often than bright ones.
void drawStars(Canvas& c) {
    uint32_t state = 20140420;
    // A linear congruential step; bits 16 to 30 give 0..32767, reduced modulo `range`. The fixed
    // seed gives the same sky every run.
    auto next = [&state](uint32_t range) {
        state = state * 214013u + 2531011u;
        return ((state >> 16) & 0x7FFF) % range;
    };
    // Picked uniformly, so each grey comes up twice as often as white.
    const HomeColour shades[] = {darkGrey, darkGrey, grey, grey, lightGrey, white};
    for (int32_t k = 0; k < 140; ++k) {
        const auto x = static_cast<int32_t>(next(endScreenWidth));
        // Stars stay at least four rows above the horizon.
        const auto y = static_cast<int32_t>(next(horizonY - 4));
        c.set(x, y, home(shades[next(6)]));
    }
    const int32_t glints[][2] = {{22, 18}, {291, 40}, {64, 124}, {268, 112}};
    for (const auto& g : glints) {
        drawSparkle(c, g[0], g[1], 2, home(white));
    }
}


// A one-pixel line through pixel centres, endpoints included.
void drawLine(Canvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
    const int32_t dx = std::abs(x1 - x0);
    const int32_t dy = -std::abs(y1 - y0);
    const int32_t sx = x0 < x1 ? 1 : -1;
    const int32_t sy = y0 < y1 ? 1 : -1;
    // Bresenham's error term, with dy negative. From (0,0) to (2,1) it sets (0,0), (1,1) and
    // (2,1), moving x, y or both at each step.
    int32_t error = dx + dy;
    while (true) {
        c.set(x0, y0, colour);
        if (x0 == x1 && y0 == y1) {
            return;
        }
        const int32_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

// The ground: a grid in perspective, its lines running to the sun's foot, its crossings closer
// together toward the horizon.
void drawGrid(Canvas& c) {
    c.fillRect(0, horizonY, endScreenWidth, endScreenHeight - horizonY, home(blue));
    for (int32_t k = -12; k <= 12; ++k) {
        // Line k runs from 6k off centre at the horizon to 48k at the bottom; k = 1 goes from
        // (166,150) to (208,199).
        drawLine(c, vanishX + 6 * k, horizonY, vanishX + 48 * k, endScreenHeight - 1, home(purple));
    }
    for (int32_t row = 1; row < 9; ++row) {
        // Row r lies at 150 + 50 r²/64, giving rows 150, 153, 157 … 188, so the gaps widen toward
        // the viewer.
        const int32_t y = horizonY + (endScreenHeight - horizonY) * row * row / 64;
        c.fillRect(0, y, endScreenWidth, 1, home(purple));
    }
    // Drawn last so that it covers the grid lines' tops.
    c.fillRect(0, horizonY, endScreenWidth, 1, home(lightBlue));
}

bool drawWord(Canvas& c, const BlockAlphabet& alphabet, const std::string& word, int32_t cell,
              int32_t depth, int32_t y, const Colouring& colouring, std::string& error) {
    Canvas mask;
    if (!blockWord(alphabet, word, cell, cell, 3, 3, mask, error)) {
        return false;
    }
    const ToneMap tones = shadeLetters(mask, depth);
    // Centred by the shaded word's own width.
    c.draw(colourTones(tones, colouring, 0), (endScreenWidth - tones.width) / 2, y);
    return true;
}

// A line of text centred on the screen, with a black shadow to its lower right.
void drawCentred(Canvas& c, const AtlasFont& font, const std::string& text, int32_t y,
                 uint32_t colour) {
    const int32_t x = (endScreenWidth - textWidth(font, text)) / 2;
    // The shadow goes first so the text covers it.
    drawText(c, font, text, x + 1, y + 1, home(black));
    drawText(c, font, text, x, y, colour);
}

} // namespace

void drawStripedSun(Canvas& c, int32_t centreX, int32_t horizon, int32_t radius,
                    int32_t stripePeriodRows, int32_t widenEveryRows) {
    const HomeColour bands[] = {yellow, yellow, lightRed, lightRed, red};
    for (int32_t y = horizon - radius; y < horizon; ++y) {
        const int32_t fromTop = y - (horizon - radius);
        const int32_t lower = fromTop - radius / 2;
        // Only the lower half is cut. A row is skipped when lower % period < 1 + lower / widen,
        // and a skipped row leaves the sky showing. With period 6 and widen 6, the gaps run 0;
        // 6–7; 12–14; 18–21.
        if (lower >= 0 && lower % stripePeriodRows < 1 + lower / widenEveryRows) {
            continue;
        }
        // fromTop < radius keeps the index within 0..4, so the top two fifths are yellow and the
        // lowest fifth is red.
        const HomeColour band = bands[fromTop * 5 / radius];
        for (int32_t x = centreX - radius; x <= centreX + radius; ++x) {
            const int32_t dx = x - centreX;
            const int32_t dy = y - horizon;
            // Inside the disc of `radius` around the horizon's centre point.
            if (dx * dx + dy * dy <= radius * radius) {
                c.set(x, y, home(band));
            }
        }
    }
}

bool drawEndScreen(const BlockAlphabet& alphabet, const AtlasFont& textFont, Canvas& picture,
                   std::string& error) {
    picture = Canvas(endScreenWidth, endScreenHeight, home(black));
    drawStars(picture);
    // Every 6 rows of the lower half a gap, one row wider each time.
    drawStripedSun(picture, vanishX, horizonY, 42, 6, 6);
    drawGrid(picture);
    const Colouring& blueChrome = logoColourings[0];
    const Colouring& redChrome = logoColourings[2];
    if (!drawWord(picture, alphabet, "THANKS", 3, 3, 26, blueChrome, error) ||
        !drawWord(picture, alphabet, "FOR LISTENING", 2, 2, 82, redChrome, error)) {
        return false;
    }
    // Rows 8 and 188 put the title above the sun and the credit on the grid.
    drawCentred(picture, textFont, "CRUSH AND SHATTER", 8, home(lightBlue));
    drawCentred(picture, textFont, "A VORTHANE RELEASE", 188, home(lightGreen));
    return true;
}
