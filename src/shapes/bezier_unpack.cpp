/*
 * Expands the bit-packed control points and patch indices into BezierState once, then serves the
 * selected object as a window into those shared tables. Until the tables are filled the accessors
 * give null or 0, except for the triangle's points, which have an array of their own.
 */
#include <algorithm>

#include "mesh/mesh_ops.h"
#include "shapes/bezier_objects.h"
#include "shapes/builtin_objects.h"

// Patches, points, first index, first point. Ranges follow one another, with 16 indices to a
// patch: the teacup's end at 256 + 26 * 16 = 672 and 256 + 251 = 507, where the teapot's start.
const BezierObjectRecord kBezierObjects[6] = {
    {0, 0, 0, 0},        // off
    {32, 306, 672, 507},  // teapot
    {26, 251, 256, 256},  // teacup
    {16, 256, 0, 0},      // teaspoon
    {6, 56, 1184, 813},   // box
    {1, 10, 0, 0},        // triangle: its own ten points, no patch indices
};

namespace {

// Field k (0..7) of a little-endian record of eight `bits`-bit fields.
uint32_t Field(const uint8_t* record, int bits, int k) {
  uint32_t value = 0;
  const int first = bits * k;
  for (int b = 0; b < bits; ++b) {
    // Bits count up from the lowest of each byte and a field may straddle bytes: field 1 of 11
    // bits starts at bit 11, which is bit 3 of byte 1.
    const int at = first + b;
    value |= uint32_t((record[at / 8] >> (at % 8)) & 1) << b;
  }
  return value;
}

}  // namespace

// Eight 11-bit fields fill exactly 11 bytes, hence the stride. A raw 2010 becomes 1.0 and a raw 0
// becomes -1.01.
std::vector<float> UnpackCoordinateRecords(const uint8_t* packed, int records) {
  std::vector<float> values(size_t(std::max(records, 0)) * 8);
  for (int r = 0; r < records; ++r)
    for (int k = 0; k < 8; ++k)
      values[size_t(r) * 8 + size_t(k)] = float(int(Field(packed + 11 * r, 11, k)) - 1010) / 1000.0f;
  return values;
}

std::vector<uint16_t> UnpackIndexRecords(const uint8_t* packed, int records) {
  std::vector<uint16_t> values(size_t(std::max(records, 0)) * 8);
  for (int r = 0; r < records; ++r)
    for (int k = 0; k < 8; ++k) values[size_t(r) * 8 + size_t(k)] = uint16_t(Field(packed + 9 * r, 9, k));
  return values;
}

void UnpackBezierTables(BezierState& state) {
  const std::vector<float> coordinates =
      UnpackCoordinateRecords(kPackedBezierCoordinates, kPackedCoordinateRecords);
  state.points.resize(kBezierPointCount);
  for (int i = 0; i < kBezierPointCount; ++i)
    state.points[size_t(i)] = {coordinates[size_t(3 * i)], coordinates[size_t(3 * i + 1)],
                               coordinates[size_t(3 * i + 2)]};
  state.indices = UnpackIndexRecords(kPackedBezierIndices, kPackedIndexRecords);
  // Copied while the points are freshly unpacked, so a rest shape remains to measure edits
  // against.
  state.latticeRest.assign(state.points.begin() + kLatticeFirstPoint, state.points.end());
}

Vec3* BezierControlPoints(BezierState& state) {
  if (state.object == BezierTriangle) return state.trianglePoints;
  if (state.object == BezierOff || state.object > BezierTriangle || state.points.empty()) return nullptr;
  return state.points.data() + kBezierObjects[state.object].firstPoint;
}

const uint16_t* BezierPatchIndices(const BezierState& state) {
  if (state.object == BezierOff || state.object >= BezierTriangle || state.indices.empty())
    return nullptr;
  return state.indices.data() + kBezierObjects[state.object].firstIndex;
}

int BezierPointCount(const BezierState& state) {
  if (state.object == BezierTriangle) return kTrianglePointCount;
  if (state.object > BezierTriangle || state.points.empty()) return 0;
  return kBezierObjects[state.object].pointCount;
}

int BezierPatchCount(const BezierState& state) {
  if (state.object >= BezierTriangle || state.indices.empty()) return 0;
  return kBezierObjects[state.object].patchCount;
}

void SetUpBezierObject(BezierState& state, uint8_t object, Mesh& mesh) {
  // The tables are unpacked only while empty, so changes to the shared points outlast a switch of
  // object; the triangle's points are rebuilt at each selection.
  if (state.points.empty()) UnpackBezierTables(state);
  state.object = object <= BezierTriangle ? object : uint8_t(BezierOff);
  if (state.object == BezierTriangle) {
    // A, B, C: the tetrahedron's first face; two points on each side and the centroid.
    const Vec3 a = kTetrahedronVertices[0], b = kTetrahedronVertices[1], c = kTetrahedronVertices[2];
    const Vec3 t[kTrianglePointCount] = {
        a,           a + (b - a) * (1.0f / 3), a + (b - a) * (2.0f / 3), b,
        b + (c - b) * (1.0f / 3), b + (c - b) * (2.0f / 3), c, c + (a - c) * (1.0f / 3),
        c + (a - c) * (2.0f / 3), (a + b + c) * (1.0f / 3)};
    std::copy(std::begin(t), std::end(t), state.trianglePoints);
  }
  // Needs the object and tables set above, as BezierPointCount reads both.
  state.screenPoints.assign(size_t(BezierPointCount(state)), Vec3{});
  if (state.object == BezierOff) return;
  releaseMesh(mesh, kTagFrea);
  // allocateMesh is passed no sizes, so the counts go in first.
  mesh.vertexCount = 30000;
  mesh.faceCount = 30000;
  allocateMesh(mesh, kTagAlla);
}
