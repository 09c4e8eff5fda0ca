// Operations that refine or reshape the whole object: tessellation, displacement by the
// texture, the series copy, the crop to the area rectangle and the octree face statistics.
// Each lives in its own source file. The view-dependent ones take the pieces of the view they
// read (rotation, centre, area) rather than the per-frame arrays, so they work the same without
// a window.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/mesh.h"
#include "mesh/mesh_ops.h"
#include "mesh/vector_math.h"

constexpr ModeTag kTagTiv = MakeTag("tiv");    // tessellateFaces: around inside vertices
constexpr ModeTag kTagChun = MakeTag("chun");  // tessellateFaces: one chunk

// Where the view puts the object: view position = vertex * scaledViewRotation + (centreX,
// centreY, 0); area = x0, y0, x1, y1 in view pixels with x0 <= x < x1 and y0 <= y < y1.
struct ViewPlacement {
  Mat3 scaledViewRotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
  float centreX = 0, centreY = 0;
  float area[4] = {0, 0, 0, 0};
};

// Which faces a tessellation may split, from "tesselate and displacement target" and "set part
// to tesselate".
struct TessellationSettings {
  ViewPlacement view;
  bool wholeObject = true;  // target "whole object"; otherwise all three corners in the area
  bool frontOnly = false;   // part "Z coordinate positive": only faces turned toward the viewer
};

// A tessellation's new arrays, not installed yet.
struct TessellationResult {
  MeshArray<Vec3> vertices;  // vertexCount + edgeCount used (one midpoint per edge)
  MeshArray<Face> faces;
  int32_t vertexCount = 0;
  int32_t faceCount = 0;
  int32_t splitCount = 0;  // faces split into four
};

// Splits the chosen faces into four by the midpoints of their edges: the face (a, b, c) becomes
// (a, ab, ca) and (ab, bc, ca), (ab, b, bc), (ca, bc, c) are appended. Every edge of the edge
// table gets its midpoint vertex (number vertexCount + edge), used or not. Mode 0 splits the
// faces the settings select; "chun" only the faces of `chunk`; "tiv" only faces with an inside
// vertex (clear bit of insideVertexBits) and a collided side, and nothing at all unless both
// mark arrays exist for the current counts. A side missing from the edge table (a stale table)
// ends the splitting there. Needs the derived data of a recompute (edges, faceNormals,
// chunkOfFace).
TessellationResult tessellateFaces(const Mesh& mesh, ModeTag mode, int32_t chunk,
                                   const TessellationSettings& settings);

// "tesselate selected part": the plain tessellation installed and recomputed; with target
// "area" and part "Z coordinate positive" the cracks along the border of the split region are
// closed as well. Returns the number of faces split; with none the mesh is left as it was.
int32_t tessellateSelectedPart(Mesh& mesh, const TessellationSettings& settings,
                               const MeshHooks& hooks = {});
// "tesselate triangles with inner vertices and intersected edges": the "tiv" tessellation,
// installed, recomputed, cracks closed, recomputed. Returns the faces split.
int32_t tessellateMarkedFaces(Mesh& mesh, const TessellationSettings& settings,
                              const MeshHooks& hooks = {});
// "tesselate chunk": the faces of one chunk, installed and recomputed (no crack removal).
int32_t tessellateChunk(Mesh& mesh, int32_t chunk, const TessellationSettings& settings,
                        const MeshHooks& hooks = {});

// What the displacement reads besides the mesh.
struct DisplacementSettings {
  const uint32_t* texture = nullptr;      // 512 x 512 texels, 0x00RRGGBB, top row first
  uint32_t transparentColour = 0x00FFFFFF;  // texels of this colour move nothing
  uint32_t divisor = 6800;                // 3400 * 2^(s + 1) of "1 factor - displacement"
  bool frontOnly = false;                 // part "Z coordinate positive"
  Mat3 viewRotation{1, 0, 0, 0, 1, 0, 0, 0, 1};  // decides which vertex normals face the viewer
};

// Moves every vertex along its vertex normal by (B + G + R) / divisor of the texel at its
// texture coordinates (vertexUV16, wrapped into the texture). Texels of the transparent colour,
// and with frontOnly the vertices whose turned normal has a z that is not negative, stay.
// Returns the number of vertices moved. Shows "Making displacement ..". The caller recomputes
// in place.
int32_t displaceVertices(Mesh& mesh, const DisplacementSettings& settings,
                         const MeshHooks& hooks = {});

// "make serie": the object twice, the copy moved along x by offset (same winding). The counts
// double. The caller recomputes, which scales the pair back into the unit box.
void makeSeries(Mesh& mesh, float offset);

// "crop faces": keeps the faces whose three corners' view positions (`positions`, one per
// vertex) lie inside the area, in their order. Returns the number of faces removed; with none
// removed nothing changes. The caller recomputes.
int32_t cropFaces(Mesh& mesh, const Vec3* positions, const float area[4]);

// Octree cells over the box -1..1: the overlay reads entry 0 (the root) and the 64 entries
// after it as the level-2 cells (4 x 4 x 4, x fastest, from -1, -1, -1). Each of those counts
// the faces that end in that cell or in one of its level-3 cells. The finer numbers follow:
// faces ending at level 1 (8 octants), exactly at level 2 (64) and at level 3 (512).
constexpr int kOctreeTableSize = 37512;
constexpr int kOctreeLevel2 = 1;     // 64 entries the overlay reads
constexpr int kOctreeLevel1 = 65;    // 8 entries
constexpr int kOctreeOnlyLevel2 = 73;  // 64 entries
constexpr int kOctreeLevel3 = 137;   // 512 entries, 8 x 8 x 8, x fastest

// Rebuilds mesh.octreeFaceCounts: every face descends from the root while its three corners lie
// in one octant of the current cell, down to level 3, and is counted in the cell it ends in.
void buildOctreeCounts(Mesh& mesh);
