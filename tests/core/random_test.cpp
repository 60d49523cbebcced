#include "core/random.h"
#include "support/chosen_draws.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, FollowsTheClassicGeneratorFromItsSeed) {
    Random random;
    random.seed(1);
    // The well-known first values of the classic C runtime generator seeded with 1.
    for (int32_t expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358}) {
        EXPECT_EQ(random.next(), expected);
    }
}

TEST(Random, StaysWithinZeroTo32767AndRepeatsForTheSameSeed) {
    Random a, b;
    a.seed(123456789);
    b.seed(123456789);
    int32_t highest = 0;
    for (int i = 0; i < 100000; ++i) {
        int32_t value = a.next();
        ASSERT_EQ(value, b.next());
        ASSERT_GE(value, 0);
        highest = value > highest ? value : highest;
    }
    EXPECT_LE(highest, 32767);
    EXPECT_GT(highest, 32000);
}

// The tests that put a draw on a boundary rely on stepping the generator back.
TEST(Random, AStateWorkedOutBackwardsYieldsTheWantedDrawAfterTheOthers) {
    for (int32_t value : {0, 499, 500, 32767}) {
        for (int32_t drawsBefore : {0, 1, 10}) {
            Random random;
            random.seed(stateForDraw(value, drawsBefore));
            for (int32_t i = 0; i < drawsBefore; ++i) {
                random.next();
            }
            EXPECT_EQ(random.next(), value) << "after " << drawsBefore << " draws";
        }
    }
}

} // namespace
