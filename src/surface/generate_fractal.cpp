#include <algorithm>

#include "base/job_runner.h"
#include "surface/textures.h"

uint32_t FractalValue(float cx, float cy) {
  float x = 0.0f, y = 0.0f;
  // The orbit is compared with a reference point taken every 20 rounds; coming back to it
  // means a periodic orbit inside the set, which saves running all 1000 rounds.
  float refX = 0.0f, refY = 0.0f;
  for (uint32_t n = 0; n < 1000;) {
    if (x * x + y * y > 4.0f) return n * 10001u;
    const float nextX = 2.0f * x * y + cx;
    const float nextY = x * x - y * y + cy;
    if (refX - 0.000001f < nextX && nextX <= refX + 0.000001f && refY - 0.000001f < nextY &&
        nextY <= refY + 0.000001f)
      return 0;
    x = nextX;
    y = nextY;
    ++n;
    if (n % 20 == 0) refX = x, refY = y;
  }
  return 0;
}

uint32_t FractalPixel(int row, int col, float z) {
  const float rowStep = 1.0f / (4000.571f + z);
  const float colStep = 1.0f / (9000.287f + z);
  const float offsetX = 1.12f - 0.000008f * z;
  const float offsetY = 0.48f - 0.000008f * z;
  return FractalValue(float(row) * rowStep - offsetX, float(col) * colStep - offsetY);
}

void GenerateFractal(Pictures& pictures, std::vector<uint32_t>& scratchImage, int viewWidth,
                     int viewHeight, int cpuCount, float z) {
  if (viewWidth <= 0 || viewHeight <= 0 ||
      scratchImage.size() < size_t(viewWidth) * size_t(viewHeight))
    viewWidth = viewHeight = 0;  // no usable view: the jobs fill the texture directly
  const int jobs = std::max(cpuCount, 1) + 3;
  // Rows cover the view and at least the texture; the last band takes the rows left over by
  // the division so that nothing stays ungenerated.
  const int rows = std::max(viewHeight, kTextureSize);
  const int band = rows / jobs;
  uint32_t* scratch = scratchImage.data();
  uint32_t* texture = pictures.texture.data();
  RunJob(
      [&](uint32_t part) {
        const int first = int(part) * band;
        const int end = int(part) == jobs - 1 ? rows : first + band;
        for (int row = first; row < end; ++row) {
          // Scratch pixels inside the view; texture texels the view does not cover.
          const int scratchCols = row < viewHeight ? viewWidth : 0;
          const int cols = std::max(scratchCols, row < kTextureSize ? kTextureSize : 0);
          for (int col = 0; col < cols; ++col) {
            const uint32_t value = FractalPixel(row, col, z);
            if (col < scratchCols)
              scratch[size_t(row) * size_t(viewWidth) + size_t(col)] = value;
            else
              texture[row * kTextureSize + col] = value;
          }
        }
      },
      jobs, 0);
  const int copyRows = std::min(viewHeight, kTextureSize);
  const int copyCols = std::min(viewWidth, kTextureSize);
  for (int row = 0; row < copyRows; ++row)
    std::copy(scratch + size_t(row) * size_t(viewWidth),
              scratch + size_t(row) * size_t(viewWidth) + size_t(copyCols),
              texture + row * kTextureSize);
  CopySmallTexture(pictures);
}
