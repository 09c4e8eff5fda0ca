#include <gtest/gtest.h>

#include <vector>

#include "mesh/inside_ops.h"
#include "mesh/mesh_ops.h"
#include "solid_fixtures.h"

namespace {

constexpr int kWidth = 240, kHeight = 200;

// The chain of boxes A, B, C and D, one chunk each, each owning a run of eight vertices after
// "sort chunks". View positions: x and y at 40 pixels per unit from (100, 100).
Mesh ViewedChain() {
  Mesh m = ChainOfBoxes().Build();
  detectChunks(m);
  sortChunksCommand(m);
  for (int32_t v = 0; v < m.vertexCount; ++v) {
    const Vec3 p = m.vertices[size_t(v)];
    m.viewVertices[size_t(v)] = {100 + 40 * p.x, 100 + 40 * p.y, p.z};
  }
  return m;
}

struct Raster {
  std::vector<float> depth = std::vector<float>(size_t(kWidth) * kHeight);
  std::vector<int32_t> pick = std::vector<int32_t>(size_t(kWidth) * kHeight);
  PickRaster view() { return {depth.data(), pick.data(), kWidth, kHeight}; }
};

std::vector<int32_t> Range(int32_t from, int32_t to) {
  std::vector<int32_t> r;
  for (int32_t i = from; i < to; ++i) r.push_back(i);
  return r;
}

}  // namespace

TEST(SelectProtrudingParts, FollowsTheChainOfPartsOnTheDraggedSide) {
  const Mesh m = ViewedChain();
  ASSERT_EQ(m.chunkCount, 4);
  ASSERT_EQ(m.chunks[1].vertexStart, 8);
  struct Case {
    int32_t startX, startY;
    std::vector<int32_t> selected;
  } cases[] = {
      {60, 140, Range(0, 24)},  // dragged right: B and, through B, C lie on that side
      {110, 60, Range(0, 8)},   // dragged down: the crossings lie above the pointer
  };
  for (const Case& c : cases) {
    Raster raster;
    ProtrudingSelection out;
    ASSERT_TRUE(selectProtrudingParts(m, raster.view(), 110, 140, c.startX, c.startY, 2, out));
    EXPECT_EQ(out.indices, c.selected) << c.startX;
    ASSERT_EQ(out.positions.size(), out.indices.size());
    for (size_t i = 0; i < out.indices.size(); ++i)
      EXPECT_EQ(out.positions[i].x, m.vertices[size_t(out.indices[i])].x);
    // The raster shows the faces by number: A's faces under the pointer.
    const int32_t face = raster.pick[size_t(140) * kWidth + 110];
    ASSERT_GE(face, 0);
    EXPECT_EQ(m.chunkOfFace[size_t(face)], 0);
  }
}

TEST(SelectProtrudingParts, NeedsSeveralOptimisedChunksAndAFaceUnderThePointer) {
  Raster raster;
  ProtrudingSelection out;
  const Mesh chain = ViewedChain();
  EXPECT_FALSE(selectProtrudingParts(chain, raster.view(), 5, 5, 0, 0, 1, out));  // empty pixel
  EXPECT_FALSE(selectProtrudingParts(chain, raster.view(), -3, 900, 0, 0, 1, out));

  MeshBuilder one;
  one.Box({0, 0, 0}, {1, 1, 1});
  Mesh single = one.Build();
  detectChunks(single);
  sortChunksCommand(single);
  for (int32_t v = 0; v < single.vertexCount; ++v)
    single.viewVertices[size_t(v)] = single.vertices[size_t(v)] * 100.0f;
  EXPECT_FALSE(selectProtrudingParts(single, raster.view(), 50, 50, 0, 0, 1, out));

  MeshBuilder two;
  two.Box({0, 0, 0}, {1, 1, 1});
  two.Box({3, 0, 0}, {4, 1, 1});
  Mesh plain = two.Build();
  recomputeMesh(plain, kTagFirs);  // chunks without vertex runs
  EXPECT_FALSE(selectProtrudingParts(plain, raster.view(), 50, 50, 0, 0, 1, out));
  EXPECT_TRUE(out.indices.empty());
}
