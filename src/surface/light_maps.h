// The two light maps, which let most display modes light a surface by looking up its normal.
#pragma once

#include <cstdint>

#include "surface/lights.h"
#include "surface/pictures.h"

// The colour of `light` for a lighting term d in [0, 1], packed as bytes blue, green, red and
// the specular fourth: per channel S x (A + D x d + S x d^16) / (D + A + S), rounded to the
// nearest integer (ties to even) and clamped to 0..255; 0 where D, A and S are all 0. The
// fourth channel has no diffuse or ambient value and uses S alone.
uint32_t LightColour(float d, const LightSource& light);

// Fills pictures.smoothLightMap: texel (row r, column c) stands for the lower-hemisphere normal
// with x = (r - 256) / 256 and y = (c - 256) / 256 and holds the per-byte maximum of the three
// lights' colours for that normal, byte 3 = 0xFF.
void BuildSmoothLightMap(const Lights& lights, Pictures& pictures);

// Fills pictures.environmentMap with up to three round light spots: texel (row r, column c)
// lies at (c - 256, r - 256); each light's spot is centred at 256 x its direction's (x, y) and
// fades to the light's ambient term about 255 texels out. Byte 3 = 0xFF.
void BuildEnvironmentMap(const Lights& lights, Pictures& pictures);
