// The opening's whole frames, checked against approved golden pictures: the boot screen at every
// step that changes its text, the cracktro through its logo's reveal and colourings, its
// greetings and both wraps, and the trainer screen. The program runs headless with the built
// archives on a clock that starts at 0 ms, so the cracktro's greetings are always the same.
#include "frames/frame_sheet.h"
#include "opening/opening_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

std::string bootCaption(int32_t progress) {
    return "boot step " + std::to_string(progress);
}

TEST(WholeFrames, BootScreenAtEveryStepThatChangesItsText) {
    HeadlessProgram run;
    ASSERT_TRUE(run.start());
    const BootScreen& boot = run.program->bootScreen;
    FrameSheet sheet("boot-screen");
    // Steps 1 to 10 type the load command, 21, 41 and 71 add a line each, 81 to 83 type RUN.
    // A step lasts eight ticks of 10 ms.
    const int32_t steps[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                             20, 21, 40, 41, 70, 71, 80, 81, 82, 83, 95};
    int32_t ticksRun = 0;
    for (int32_t step : steps) {
        const int32_t ticks = std::max(1, step * 8) - ticksRun;
        run.runTicks(ticks);
        ticksRun += ticks;
        ASSERT_EQ(boot.progress, step);
        sheet.add(run.frame(), bootCaption(step));
    }
    EXPECT_TRUE(matchesGolden(sheet, run.program->silkyFont));
}

// Runs the cracktro's ticks up to `tick` counted from its first, and adds the frame.
void addCracktroFrame(HeadlessProgram& run, FrameSheet& sheet, uint32_t tick,
                      const std::string& what) {
    const Cracktro& cracktro = run.program->cracktro;
    run.runTicks(static_cast<int32_t>(tick - cracktro.tickCount));
    ASSERT_EQ(cracktro.tickCount, tick);
    sheet.add(run.frame(), "tick " + std::to_string(tick) + ", logo phase " +
                               std::to_string(cracktro.logoPhase) + ": " + what);
}

TEST(WholeFrames, CracktroFromTheRevealToEveryColouring) {
    HeadlessProgram run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(reachCracktro(run));
    Cracktro& cracktro = run.program->cracktro;
    // The generator seeded at 0 ms gives a two-letter first tag and a three-letter second one.
    ASSERT_EQ(std::string(cracktro.greetings, 19), "Greetings to wx ttp");
    const uint32_t logoHeight = static_cast<uint32_t>(cracktro.logos[0].height);
    ASSERT_GT(logoHeight, 16u);

    FrameSheet sheet("cracktro");
    run.advance(0); // a pass with no tick: the first frame after the switch
    sheet.add(run.frame(), "before its first tick");
    addCracktroFrame(run, sheet, 4, "no logo row yet");
    addCracktroFrame(run, sheet, 8, "the logo's bottom row");
    addCracktroFrame(run, sheet, 100, "half the logo, greetings' G");
    addCracktroFrame(run, sheet, 4 * logoHeight, "all but the top row");
    addCracktroFrame(run, sheet, 4 * (logoHeight + 1), "the whole logo");
    addCracktroFrame(run, sheet, 400, "blue over green");
    addCracktroFrame(run, sheet, 476, "greetings' 'wx'");
    addCracktroFrame(run, sheet, 556, "greetings' 'ttp'");
    // A colouring band is 127 rows; its boundary with the next reaches row 20 at these phases.
    addCracktroFrame(run, sheet, 4 * (127 * 2 + 8 - 20), "green over red");
    addCracktroFrame(run, sheet, 4 * (127 * 3 + 8 - 20), "red over grey");
    addCracktroFrame(run, sheet, 4 * (127 * 4 + 8 - 20), "grey over blue");
    EXPECT_TRUE(matchesGolden(sheet, run.program->silkyFont));
}

// How far a line of the font reaches, at `scale` pixels per pixel of advance; line breaks
// count as blanks, as the scroller draws them.
uint32_t lineWidth(const char* text, const BitmapFont& font, uint32_t scale) {
    uint32_t width = 0;
    for (const char* c = text; *c != 0; ++c) {
        const uint8_t ch = (*c == '\n' || *c == '\r') ? ' ' : static_cast<uint8_t>(*c);
        width += static_cast<uint32_t>(font.glyphs[ch].xadvance) * scale;
    }
    return width;
}

TEST(WholeFrames, CracktroScrollerAndGreetingsAtTheirWraps) {
    HeadlessProgram run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(reachCracktro(run));
    Cracktro& cracktro = run.program->cracktro;
    const BitmapFont& font = run.program->mosaicFont;
    FrameSheet sheet("cracktro-wraps");
    // Both lines run for minutes before they wrap: each counter is put where the line's end
    // stands at column 200, and the clock runs on from there across the wrap.
    const uint32_t scrollerWrap = static_cast<uint32_t>(std::strlen(cracktro.scroller())) * 8 + 320;
    cracktro.textScroll = lineWidth(cracktro.scroller(), font, 1) + 120 - 1;
    ASSERT_LT(cracktro.textScroll, scrollerWrap);
    run.runTicks(1);
    sheet.add(run.frame(), "the scroller's last letters");
    run.runTicks(static_cast<int32_t>(scrollerWrap - cracktro.textScroll));
    ASSERT_EQ(cracktro.textScroll, scrollerWrap);
    sheet.add(run.frame(), "the scroller at its wrap");
    run.runTicks(1);
    ASSERT_EQ(cracktro.textScroll, 0u);
    sheet.add(run.frame(), "the scroller wrapped");
    run.runTicks(40);
    sheet.add(run.frame(), "the scroller's first letters again");

    const uint32_t greetingsWrap = static_cast<uint32_t>(std::strlen(cracktro.greetings) + 5) * 64;
    cracktro.greetScroll = lineWidth(cracktro.greetings, font, 8) + 120 - 2;
    ASSERT_LT(cracktro.greetScroll, greetingsWrap);
    run.runTicks(1);
    sheet.add(run.frame(), "the greetings' last tag");
    run.runTicks(static_cast<int32_t>(greetingsWrap - cracktro.greetScroll) / 2);
    ASSERT_EQ(cracktro.greetScroll, greetingsWrap);
    sheet.add(run.frame(), "the greetings at their wrap");
    run.runTicks(1);
    ASSERT_EQ(cracktro.greetScroll, 0u);
    run.runTicks(40);
    sheet.add(run.frame(), "the greetings' G again");
    EXPECT_TRUE(matchesGolden(sheet, run.program->silkyFont));
}

TEST(WholeFrames, TrainerScreen) {
    HeadlessProgram run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(reachTrainer(run));
    FrameSheet sheet("trainer-screen");
    run.runTicks(1);
    sheet.add(run.frame(), "the question");
    EXPECT_TRUE(matchesGolden(sheet, run.program->silkyFont));
}

} // namespace
