#include <gtest/gtest.h>

#include <vector>

#include "mesh/mesh_ops.h"
#include "mesh_fixtures.h"

namespace {

// A closed cube, every face wound outward. Faces 0-1 form the -z side, 2-3 the +z side.
Mesh Cube() {
  return MakeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1},
                   {0, 1, 1}},
                  {{0, 2, 1}, {0, 3, 2},    // -z
                   {4, 5, 6}, {4, 6, 7},    // +z
                   {0, 1, 5}, {0, 5, 4},    // -y
                   {3, 7, 6}, {3, 6, 2},    // +y
                   {0, 4, 7}, {0, 7, 3},    // -x
                   {1, 2, 6}, {1, 6, 5}});  // +x
}

std::vector<Face> Faces(const Mesh& m) { return {m.faces.begin(), m.faces.begin() + m.faceCount}; }

bool Equal(const std::vector<Face>& x, const std::vector<Face>& y) {
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (!SameFace(x[i], y[i].a, y[i].b, y[i].c)) return false;
  return true;
}

}  // namespace

TEST(FixNormalVectors, OutwardBoxStaysAsItIs) {
  Mesh m = Cube();
  recomputeMesh(m, kTagFirs);
  const auto before = Faces(m);
  for (uint32_t word : {0u, 0x12345678u, 0xDEADBEEFu, 0x00400020u, 0x7F003F10u}) {
    fixNormalVectors(m, word);
    EXPECT_TRUE(Equal(Faces(m), before)) << std::hex << word;
  }
}

TEST(FixNormalVectors, TurnsTheVisibleInwardSideAndKeepsTheHiddenOne) {
  Mesh m = Cube();
  for (int f : {0, 1, 2, 3}) std::swap(m.faces[size_t(f)].a, m.faces[size_t(f)].b);  // -z, +z inward
  // No recompute: faces keep their numbers, so the test can name them. The object is already
  // inside the unit box once centred.
  normaliseBounds(m.vertices.data(), m.vertexCount, 0);
  const auto before = Faces(m);
  // Word 0 is the identity rotation: the viewer looks at the -z side; the +z side is behind it.
  fixNormalVectors(m, 0);
  const auto after = Faces(m);
  Mesh outward = Cube();
  for (int f : {0, 1}) EXPECT_TRUE(SameFace(after[size_t(f)], outward.faces[size_t(f)].a,
                                            outward.faces[size_t(f)].b, outward.faces[size_t(f)].c))
                           << f;
  for (int f = 2; f < 12; ++f) EXPECT_TRUE(SameFace(after[size_t(f)], before[size_t(f)].a,
                                                    before[size_t(f)].b, before[size_t(f)].c))
                                   << f;
}

TEST(FixNormalVectors, EmptyAndBrokenMeshesAreLeftAlone) {
  Mesh empty = MakeMesh({}, {});
  fixNormalVectors(empty, 5);
  Mesh broken = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 9}, {-1, -1, -1}, {0, 2, 1}});
  fixNormalVectors(broken, 0);
  EXPECT_TRUE(SameFace(broken.faces[0], 0, 1, 9));
  EXPECT_TRUE(SameFace(broken.faces[1], -1, -1, -1));
}
