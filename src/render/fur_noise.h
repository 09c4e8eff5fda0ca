// The noise the "fur" display mode grows its hairs from.
#pragma once

#include <cstdint>
#include <vector>

// Fills `noise` with 9 layers of 512 x 512 bytes. Each layer L restarts the generator at seed
// 10001 and takes the low byte of NextRandom(0, L - 4) per byte, the upper bound read as an
// unsigned number: layers 0 to 3 hold pseudo-random bytes, 4 and 5 zeros, 6 holds 0 or 1,
// 7 0 to 2 and 8 0 to 3. `seed` is the shared generator's seed and is left where layer 8 ends.
void GenerateFurNoise(std::vector<uint8_t>& noise, uint32_t& seed);
