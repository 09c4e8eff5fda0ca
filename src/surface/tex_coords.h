// Per-vertex texture coordinates in texel units.
#pragma once

#include <cstdint>
#include <functional>

#include "mesh/mesh.h"
#include "surface/pictures.h"

// "texture mapping" values.
enum TextureMapping : int {
  MappingXY = 0,
  MappingXZ = 1,
  MappingYZ = 2,
  MappingSpherical = 3,
};

// Fills mesh.vertexUV and mesh.vertexUV16 for the first vertexCount vertices. Planar modes take
// two coordinates (a, b) of the vertex ("xy" x and y, "xz" y and z, "yz" z and y) and give
// u = a x 0.5 x factor + 256, v = b x 0.5 x factor + 256. "spherical" gives
// u = 256 + factor x longitude x 256 / (255 pi) and v likewise from the latitude, so at the
// start factor the texture goes once around the object. vertexUV16 holds the rounded values
// (ties to even) saturated to int16. An empty mesh is left alone.
void GenerateTexCoords(Mesh& mesh, float factor, int mapping);

// The recompute step that ends every mesh rebuild (MeshHooks::textureCoordinates): texture
// coordinates for the factor and the "texture mapping" value (`mapping`, a TextureMapping)
// current when it runs. It refers to both, so it must not outlive them.
std::function<void(Mesh&)> TexCoordHook(const Pictures& pictures, const uint8_t& mapping);
