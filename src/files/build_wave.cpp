/*
 * Turns a drawn picture into sample values: a column gives at most one, the scaled height of its
 * topmost non-zero pixel plus a cosine, limited to the signed range of the requested bits.
 */
#include <algorithm>
#include <cmath>

#include "files/sound.h"

std::vector<int32_t> BuildWave(WavePicture picture, int exponent, WaveTone tone, int bits) {
  std::vector<int32_t> values;
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return values;
  const float top = std::ldexp(1.0f, exponent - 5);
  const float amplitude = 100.0f * float(tone.dx);
  const double step = 0.0006 * double(tone.dy == 0 ? 1 : tone.dy);
  const float low = -float(1 << (bits - 1)), high = float((1 << (bits - 1)) - 1);
  const size_t w = size_t(picture.width);
  for (int x = 0; x < picture.width; ++x) {
    int r = 0;
    while (r < picture.height && picture.pixels[size_t(r) * w + size_t(x)] == 0) ++r;
    if (r == picture.height) continue;  // nothing drawn in this column
    // With exponent 10 top is 32, so a first drawn row of 25 in a picture 100 high gives 0.75 * 32
    // = 24.
    const float height = float(picture.height - r) / float(picture.height) * top;
    const float toneValue = amplitude * float(std::cos(double(picture.width - x) * step));
    values.push_back(int32_t(std::nearbyint(std::clamp(height + toneValue, low, high))));
  }
  return values;
}
