// The closing picture the end screen fades in: "THANKS FOR LISTENING" in the logo's chrome
// block letters over a starry night, a striped sunset and a grid running to the horizon, all
// in the home computer's palette, with the disk's name and a credit line in its own font.
#pragma once

#include "atlas_font.h"
#include "block_letters.h"
#include "canvas.h"

#include <string>

constexpr int32_t endScreenWidth = 320;
constexpr int32_t endScreenHeight = 200;

// A sun sinking on the horizon, centred on column centreX with its flat side on row horizon,
// in bands from yellow to red. Its lower half is cut by dark stripes: one every
// stripePeriodRows rows, one row wider every widenEveryRows rows toward the horizon.
// The icon draws the same sun, scaled.
void drawStripedSun(Canvas& c, int32_t centreX, int32_t horizon, int32_t radius,
                    int32_t stripePeriodRows, int32_t widenEveryRows);

bool drawEndScreen(const BlockAlphabet& alphabet, const AtlasFont& textFont, Canvas& picture,
                   std::string& error);
