/*
 * Counts the usable faces by the smallest octree cell, at most three halvings deep, that holds all
 * three corners. The descent starts at the origin with child centres 0.5 away, which fits vertices
 * normalised to -1..1.
 */
#include <algorithm>
#include <cmath>

#include "mesh/tessellate_ops.h"

namespace {

// The octant of p around centre c: bit 0 for x, 1 for y, 2 for z; equal counts as lower.
int Octant(Vec3 p, Vec3 c) { return (p.x > c.x) + 2 * (p.y > c.y) + 4 * (p.z > c.z); }

bool Finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

void buildOctreeCounts(Mesh& mesh) {
  clampMeshCounts(mesh);
  mesh.octreeFaceCounts.assign(kOctreeTableSize, 0);
  int32_t* counts = mesh.octreeFaceCounts.data();
  for (int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face face = mesh.faces[size_t(f)];
    if (!faceUsable(face, mesh.vertexCount)) continue;
    const Vec3 p[3] = {mesh.vertices[size_t(face.a)], mesh.vertices[size_t(face.b)],
                       mesh.vertices[size_t(face.c)]};
    // A NaN compares false and would pass for the lower octant.
    if (!Finite(p[0]) || !Finite(p[1]) || !Finite(p[2])) continue;
    Vec3 centre{0, 0, 0};
    float half = 0.5f;
    int level = 0;
    int cx = 0, cy = 0, cz = 0;  // cell coordinates at the current level
    while (level < 3) {
      const int o = Octant(p[0], centre);
      if (Octant(p[1], centre) != o || Octant(p[2], centre) != o) break;
      centre.x += (o & 1) ? half : -half;
      centre.y += (o & 2) ? half : -half;
      centre.z += (o & 4) ? half : -half;
      half *= 0.5f;
      // Each level appends one bit: x = 0.6 gives cx 1, 3, then 6, the cell from 0.5 to 0.75.
      cx = 2 * cx + (o & 1);
      cy = 2 * cy + ((o >> 1) & 1);
      cz = 2 * cz + ((o >> 2) & 1);
      ++level;
    }
    switch (level) {
      case 0:
        ++counts[0];
        break;
      case 1:
        ++counts[kOctreeLevel1 + cx + 2 * cy + 4 * cz];
        break;
      case 2:
        ++counts[kOctreeOnlyLevel2 + cx + 4 * cy + 16 * cz];
        ++counts[kOctreeLevel2 + cx + 4 * cy + 16 * cz];
        break;
      default:
        ++counts[kOctreeLevel3 + cx + 8 * cy + 64 * cz];
        // Halving drops the last bit (6 becomes 3), so the parent's level 2 entry counts faces
        // that stop there and those that go deeper.
        ++counts[kOctreeLevel2 + cx / 2 + 4 * (cy / 2) + 16 * (cz / 2)];
        break;
    }
  }
}
