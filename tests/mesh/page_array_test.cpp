#include "mesh/page_array.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "mesh/mesh.h"

namespace {

template <class T>
bool AllZero(const MeshArray<T>& a, size_t from = 0) {
  return std::all_of(a.begin() + ptrdiff_t(from), a.end(), [](const T& t) {
    const auto* b = reinterpret_cast<const unsigned char*>(&t);
    return std::all_of(b, b + sizeof(T), [](unsigned char c) { return c == 0; });
  });
}

}  // namespace

TEST(PageArray, NewArraysAreZeroAndBehaveAsVectors) {
  // Below and above the size that comes straight from the kernel.
  for (size_t n : {size_t(0), size_t(7), size_t(100000), size_t(400000)}) {
    SCOPED_TRACE(n);
    MeshArray<Vec3> a = ZeroedArray<Vec3>(n);
    ASSERT_EQ(a.size(), n);
    EXPECT_TRUE(AllZero(a));
    std::fill(a.begin(), a.end(), Vec3{1, 2, 3});
    // Shrinking and growing again gives zeros in the regrown part, as std::vector does.
    a.resize(n / 2);
    a.resize(n);
    EXPECT_TRUE(AllZero(a, n / 2));
    a.resize(n + 10);
    EXPECT_TRUE(AllZero(a, n / 2));
    if (n > 0) {
      EXPECT_EQ(a[0].y, 2.0f);
    }
    // Copies, moves and swaps keep the contents.
    MeshArray<Vec3> b = a;
    MeshArray<Vec3> c = std::move(b);
    EXPECT_EQ(c.size(), a.size());
    EXPECT_TRUE(std::equal(a.begin(), a.end(), c.begin(), [](const Vec3& p, const Vec3& q) {
      return p.x == q.x && p.y == q.y && p.z == q.z;
    }));
  }
  // Making a zeroed array leaves ordinary construction alone afterwards.
  MeshArray<Face> faces = ZeroedArray<Face>(3);
  faces[1] = {4, 5, 6};
  faces.resize(1);
  faces.resize(3);
  EXPECT_EQ(faces[1].a, 0);
}

TEST(PageArray, ImpossibleSizesThrowBadAlloc) {
  ZeroPageAllocator<Edge> allocator;
  EXPECT_THROW(allocator.allocate(size_t(1) << 50), std::bad_alloc);  // 8 PiB
  EXPECT_THROW(AllocateZeroedBlock(SIZE_MAX - 4096), std::bad_alloc);
}
