/*
 * Steps the seed with a multiply and a half-word swap, then scales the new seed into the range by
 * taking the high half of a 64-bit product.
 */
#include "surface/random.h"

int32_t NextRandom(uint32_t& seed, int32_t lo, int32_t hi) {
  uint32_t s = seed * 10001u;
  s = (s >> 16) | (s << 16);
  seed = s;
  const uint32_t range = uint32_t(hi) - uint32_t(lo);
  const uint32_t offset = uint32_t((uint64_t(range) * s) >> 32);
  return int32_t(uint32_t(lo) + offset);
}
