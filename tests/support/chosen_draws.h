// The shared generator's state worked out backwards, so that a test can put a draw exactly on
// a boundary: the classic generator's step is invertible on its 32-bit state, so the state
// from which the n-th next draw yields a wanted value follows by stepping back from it. Test
// code only; pure.
#pragma once

#include <cstdint>

// The generator's step is state * 214013 + 2531011 (mod 2^32). 214013 is odd, so it has an
// inverse modulo 2^32; each Newton step doubles the bits that are right (3 at the start).
constexpr uint32_t generatorMultiplierInverse = [] {
    uint32_t inverse = 214013u;
    for (int32_t i = 0; i < 5; ++i) {
        inverse *= 2u - 214013u * inverse;
    }
    return inverse;
}();
static_assert(214013u * generatorMultiplierInverse == 1u);

// The state one step before `state`.
constexpr uint32_t previousState(uint32_t state) {
    return (state - 2531011u) * generatorMultiplierInverse;
}

// A state from which `drawsBefore` draws come first and the draw after them yields `value`
// (0 to 32767).
constexpr uint32_t stateForDraw(int32_t value, int32_t drawsBefore = 0) {
    uint32_t state = static_cast<uint32_t>(value) << 16;
    for (int32_t i = 0; i <= drawsBefore; ++i) {
        state = previousState(state);
    }
    return state;
}
