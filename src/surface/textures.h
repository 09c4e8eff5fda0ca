// Generators of the texture and the bump map.
#pragma once

#include <cstdint>
#include <vector>

#include "surface/pictures.h"

// "texture content" values.
enum TextureContent : int {
  ContentStripes = 0,
  ContentXor = 1,
  ContentMandelbrot = 2,
  ContentNone = 3,
};

// "bumps mode" values.
enum BumpsMode : int {
  BumpsRandom = 0,
  BumpsTextureDependent = 1,
};

// Vertical stripes 16 texels wide, white (0xFFFFFFFF) from column 0, then red (0x00FF140A).
// Refreshes the small texture.
void GenerateStripes(Pictures& pictures);

// Grey levels ((row XOR col) AND 255) x 0x010101. Refreshes the small texture.
void GenerateXor(Pictures& pictures);

// All white (0xFFFFFFFF), the "none" content. Refreshes the small texture.
void GenerateBlank(Pictures& pictures);

// The escape-time colour of one fractal point c: iterates (x, y) -> (2xy + cx, x^2 - y^2 + cy)
// from the origin and returns (rounds before |p| > 2) x 10001, or 0 for a point that stays
// bounded for 1000 rounds or falls into a periodic orbit.
uint32_t FractalValue(float cx, float cy);

// The fractal colour of scratch pixel (row, col) for the factor z.
uint32_t FractalPixel(int row, int col, float z);

// "Mandelbrot": computes the view-sized fractal picture into scratchImage (pitch viewWidth) in
// cpuCount + 3 row bands on worker threads and copies its top-left 512 x 512 block into the
// texture, then refreshes the small texture. Texture texels outside the view (a view smaller
// than 512 in either direction, or no view at all) are computed by the same jobs straight into
// the texture, so every texture row is generated.
void GenerateFractal(Pictures& pictures, std::vector<uint32_t>& scratchImage, int viewWidth,
                     int viewHeight, int cpuCount, float z);

// Refreshes the 32 x 32 small texture: row r is the 32 texels that start at linear texture
// index 508 x r, a diagonally skewed sample (each row starts 4 texels further left).
void CopySmallTexture(Pictures& pictures);

// The "texture dependent" bump height of one texel: floor((blue + green + red - 1) / 3), 0 for
// black, so white gives 254.
uint8_t BumpHeightOfTexel(uint32_t texel);

// One in-place smoothing pass over a 512 x 512 height field: in increasing index order each
// height becomes the mean (rounded down) of its four neighbours, indices wrapping over the
// whole map, so the left and upper neighbours already hold this pass's values.
void SmoothBumpMapOnce(std::vector<uint8_t>& heights);

// Rebuilds the bump map: "random" draws every height from NextRandom(0, 255) in index order,
// "texture dependent" takes BumpHeightOfTexel of the texture; then four smoothing passes.
void GenerateBumpMap(Pictures& pictures, int bumpsMode, uint32_t& seed);
