// Selections and objects made from a painted stroke: the sketched-area selection (the stroke,
// cutting chords and flood fills over a two-plane bit mask) and the sketched object of
// tetrahedra, one per painted pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/mesh.h"
#include "mesh/vector_math.h"

// What a sketched-area selection reads: the mask (plane 1 = bits 0 .. n - 1, plane 2 = bits
// n .. 2n - 1 for n = width x height), the depth of the last frame and the view positions.
struct SketchView {
  std::vector<uint8_t>* mask = nullptr;
  const float* depth = nullptr;  // width x height, kEmpty for background
  int width = 0, height = 0;
  const Vec3* positions = nullptr;  // on the screen
  int32_t vertexCount = 0;
  const Face* faces = nullptr;
  int32_t faceCount = 0;
};

// The selection: list A and list B as count then indices (-1 ends list B early), the rigid
// part's 12 corner indices. Empty lists when nothing was selected.
struct SketchSelection {
  std::vector<int32_t> listA, listB;
  int32_t rigid[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  bool selected = false;
};

// Selects the vertices inside the painted stroke (closed by chords across the object at its
// ends); with `withRigid` also the region beyond the stroke's end (list B) and the rigid part.
// Fewer than 10 painted pixels, or 5 or fewer vertices in a list, select nothing.
SketchSelection SelectSketchedArea(const SketchView& view, bool withRigid);

// Appends one small tetrahedron (10 / zoom across) per set bit of `mask` (pixel (x, y) at
// (x / zoom, y / zoom, 0), turned by `viewRotation`) to `mesh`'s vertex and face arrays and
// counts; the mask is cleared. Derived arrays are left for the recompute.
void BuildSketchObject(Mesh& mesh, std::vector<uint8_t>& mask, int width, int height, float zoom,
                       const Mat3& viewRotation);
