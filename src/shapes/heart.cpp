/*
 * Builds the heart mesh in stages: a jittered ring of control points is sampled into a curve, the
 * curve is swept into a tube or wall, and that surface is bent and bumped before the emblem's
 * faces join it. Everything is written straight into arrays allocated larger than needed, while
 * the mesh's counts track how much is in use.
 */
#include <cmath>
#include <utility>

#include "mesh/mesh_ops.h"
#include "shapes/builtin_objects.h"
#include "surface/random.h"

namespace {

// The emblem: a heart outline at z = 10 and 20 with fan centres in front and behind, and a
// cross outline at z = 11 and 19, closed by their side walls.
constexpr uint8_t kEmblemPoints[52][3] = {
    {63, 87, 10},   {87, 87, 10},   {106, 106, 10}, {125, 87, 10},  {150, 87, 10},
    {162, 100, 10}, {160, 125, 10}, {150, 150, 10}, {106, 175, 10}, {62, 150, 10},
    {50, 125, 10},  {50, 100, 10},  {87, 125, 0},   {125, 125, 0},  {87, 67, 11},
    {100, 67, 11},  {100, 56, 11},  {112, 56, 11},  {112, 67, 11},  {125, 67, 11},
    {125, 75, 11},  {112, 75, 11},  {112, 100, 11}, {100, 100, 11}, {100, 75, 11},
    {87, 75, 11},   {63, 87, 20},   {87, 87, 20},   {106, 106, 20}, {125, 87, 20},
    {150, 87, 20},  {162, 100, 20}, {160, 125, 20}, {150, 150, 20}, {106, 175, 20},
    {62, 150, 20},  {50, 125, 20},  {50, 100, 20},  {87, 125, 30},  {125, 125, 30},
    {87, 67, 19},   {100, 67, 19},  {100, 56, 19},  {112, 56, 19},  {112, 67, 19},
    {125, 67, 19},  {125, 75, 19},  {112, 75, 19},  {112, 100, 19}, {100, 100, 19},
    {100, 75, 19},  {87, 75, 19}};

// A front point k has its back twin at k + 26. The first 48 faces cover front and back; the last
// 46 are walls joining neighbouring outline points to their twins, as {0, 1, 26} and {1, 27, 26}
// do.
constexpr uint8_t kEmblemFaces[94][3] = {
    {1, 0, 12},   {2, 1, 12},   {9, 8, 12},   {10, 9, 12},  {11, 10, 12}, {0, 11, 12},
    {12, 13, 2},  {13, 12, 8},  {3, 2, 13},   {4, 3, 13},   {5, 4, 13},   {6, 5, 13},
    {7, 6, 13},   {8, 7, 13},   {22, 21, 23}, {24, 23, 21}, {25, 24, 14}, {14, 24, 15},
    {24, 18, 15}, {18, 24, 21}, {21, 20, 18}, {19, 18, 20}, {16, 15, 18}, {17, 16, 18},
    {26, 27, 38}, {27, 28, 38}, {34, 35, 38}, {35, 36, 38}, {36, 37, 38}, {37, 26, 38},
    {38, 39, 34}, {28, 29, 39}, {29, 30, 39}, {30, 31, 39}, {31, 32, 39}, {32, 33, 39},
    {33, 34, 39}, {39, 38, 28}, {47, 48, 49}, {49, 50, 47}, {50, 51, 40}, {50, 40, 41},
    {50, 41, 44}, {41, 42, 44}, {42, 43, 44}, {44, 47, 50}, {46, 47, 44}, {44, 45, 46},
    {0, 1, 26},   {1, 27, 26},  {1, 2, 27},   {28, 27, 2},  {2, 3, 28},   {29, 28, 3},
    {3, 4, 29},   {30, 29, 4},  {4, 5, 30},   {31, 30, 5},  {5, 6, 31},   {32, 31, 6},
    {6, 7, 32},   {33, 32, 7},  {7, 8, 33},   {34, 33, 8},  {8, 9, 34},   {35, 34, 9},
    {9, 10, 35},  {36, 35, 10}, {10, 11, 36}, {37, 36, 11}, {11, 0, 37},  {26, 37, 0},
    {14, 15, 40}, {41, 40, 15}, {15, 16, 41}, {42, 41, 16}, {16, 17, 42}, {43, 42, 17},
    {17, 18, 43}, {44, 43, 18}, {18, 19, 44}, {45, 44, 19}, {19, 20, 45}, {46, 45, 20},
    {20, 21, 46}, {47, 46, 21}, {21, 22, 47}, {48, 47, 22}, {23, 24, 49}, {50, 49, 24},
    {24, 25, 50}, {51, 50, 25}, {25, 14, 51}, {14, 40, 51}};

constexpr int kRingPoints = 200;
// Segment i reads control points i to i + 3, so 201 segments reach element 203, past the ring's
// last at 200.
constexpr int kSegments = 201;
constexpr int kSamplesPerSegment = 20;
// SweepCurve looks two samples ahead, so 2690 of the 201 * 20 = 4020 are read. The sweep yields
// 2688 * 8 = 21504 vertices and 16 * 2686 = 42976 faces, which together with the emblem must stay
// within the 49000 allocated.
constexpr int kRings = 2688;
constexpr int kSides = 8;
constexpr float kRadius = 0.013f;

}  // namespace

void BuildHeart(Mesh& mesh, SplineState& spline, uint32_t& seed, bool wall) {
  // Writing from element 1 keeps element 0 as the curve's first control point. With jitter the
  // step is pi / 12, so the 200 points make over eight turns, each scattered differently.
  MakeControlRing({1, 0, 0}, kRingPoints, true, spline.jitter, seed, &spline.controlList[1]);
  EvaluateCurve(spline.controlList.data(), kSegments, kSamplesPerSegment, CurveType::Bspline,
                spline.hermite, spline.curveBuffer.data());

  releaseMesh(mesh, kTagFrea);
  mesh.vertexCount = 49000;
  mesh.faceCount = 49000;
  allocateMesh(mesh, kTagAlla);
  const SweepCounts swept = SweepCurve(spline.curveBuffer.data(), kRings, kSides, kRadius,
                                       wall ? &spline.wallAxis : nullptr, mesh.vertices.data(),
                                       mesh.faces.data());
  mesh.vertexCount = swept.vertexCount;
  mesh.faceCount = swept.faceCount;

  Vec3* v = mesh.vertices.data();
  // The ring circles the z axis; the swap lays it around y, as the bend below expects.
  for (int32_t i = 0; i < mesh.vertexCount; ++i) std::swap(v[i].y, v[i].z);
  normaliseBounds(v, mesh.vertexCount, 0);
  for (int32_t i = 0; i < mesh.vertexCount; ++i) {
    const Vec3 p = v[i];
    // Bend the ring: wider, raised, and pressed in z by cos(x); then x and y change places.
    v[i] = {p.y + 0.12f, 1.33f * p.x, 0.6f * p.z * std::cos(p.x)};
  }

  const int32_t emblemStart = mesh.vertexCount;
  for (int k = 0; k < 52; ++k)
    v[emblemStart + k] = {float(kEmblemPoints[k][0]), float(kEmblemPoints[k][1]),
                          float(kEmblemPoints[k][2])};
  mesh.vertexCount += 52;
  normaliseBounds(v + emblemStart, 52, 0);

  // Bumps along the vertex normals; the emblem points belong to no face yet, so their normal is
  // zero and they stay flat.
  computeFaceNormals(mesh);
  computeVertexNormals(mesh);
  // Vertex 0 is always bumped, then the stride is drawn afresh each time. The normals stay those
  // of the surface before any bump.
  for (int32_t i = 0; i < mesh.vertexCount; i += NextRandom(seed, 30, 64))
    v[i] = v[i] + mesh.vertexNormals[size_t(i)] * 0.07f;

  // The table counts from the emblem's own first point, so its point 0 becomes vertex 21504 here.
  for (int k = 0; k < 94; ++k)
    mesh.faces[size_t(mesh.faceCount + k)] = {kEmblemFaces[k][0] + emblemStart,
                                              kEmblemFaces[k][1] + emblemStart,
                                              kEmblemFaces[k][2] + emblemStart};
  mesh.faceCount += 94;
}
