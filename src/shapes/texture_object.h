// Objects built from pictures and from the joined part: the texture turned into boxes, and the
// object pressed onto its joined part.
#pragma once

#include <cstdint>

#include "mesh/mesh.h"
#include "mesh/vector_math.h"

constexpr int kTextureObjectMaxRuns = 60000;

// Turns the 512 x 512 texture into boxes: every run of texels that differ from `background`
// (byte 3 ignored) in rows 0 to 510, extended down over the rows that repeat the same run,
// becomes a box of `depth` in z. Corners are shared between boxes that meet. Returns false and
// leaves `mesh` alone when the texture holds more than 60000 runs or none; otherwise the mesh
// holds only the boxes (vertex and face arrays and counts; derived arrays are left for the
// recompute).
bool TextureToObject(const uint32_t* texture, uint32_t background, float depth, Mesh& mesh);

// Presses the object onto its joined part (the last `joinedVertices` vertices and
// `joinedFaces` faces): seen through `viewRotation`, every other vertex that lies over the
// joined part and behind its front surface moves forward along the view onto that surface.
// The joined part is drawn into a 1000 x 1000 depth picture at 480 pixels per unit around its
// middle. Returns the number of vertices moved; nothing changes without a joined part.
int32_t JoinedDeformation(Mesh& mesh, int32_t joinedVertices, int32_t joinedFaces,
                          const Mat3& viewRotation);
