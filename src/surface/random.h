// The program's one pseudo-random generator. The seed is part of the caller's state (the
// workbench keeps it); callers that need a reproducible sequence set it themselves.
#pragma once

#include <cstdint>

constexpr uint32_t kInitialRandomSeed = 4750;

// Advances the seed and returns a value in [lo, hi); the bounds are taken as 32-bit
// two's-complement numbers, so hi - lo wraps as an unsigned 32-bit difference.
int32_t NextRandom(uint32_t& seed, int32_t lo, int32_t hi);
