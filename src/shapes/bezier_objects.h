// The Bezier patch objects of "select Bezier object": the tea set (teapot, teacup, teaspoon) and
// the box from packed tables, and the cubic triangle. Every frame the control points are turned
// onto the screen and the patches tessellated there, so the surface follows each rotation and
// each dragged control point at once.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/mesh.h"
#include "mesh/vector_math.h"

// The packed tables (bezier_tables.cpp, made by tools/make_bezier_tables.py).
constexpr int kPackedCoordinateRecords = 326;  // 11 bytes: eight 11-bit fields
constexpr int kPackedIndexRecords = 160;       // 9 bytes: eight 9-bit fields
constexpr int kPackedCoordinateBytes = kPackedCoordinateRecords * 11;
constexpr int kPackedIndexBytes = kPackedIndexRecords * 9;
extern const uint8_t kPackedBezierCoordinates[kPackedCoordinateBytes];
extern const uint8_t kPackedBezierIndices[kPackedIndexBytes];

constexpr int kBezierCoordinateCount = 2608;  // 869 points as x, y, z and one spare float
constexpr int kBezierPointCount = 869;
constexpr int kBezierIndexCount = 1280;       // 16 per patch
constexpr int kTrianglePointCount = 10;

// The values of "select Bezier object", in menu order.
enum BezierObject : uint8_t {
  BezierOff = 0,
  BezierPot = 1,
  BezierCup = 2,
  BezierSpoon = 3,
  BezierBox = 4,
  BezierTriangle = 5,
};

// Where an object's patches and control points sit in the unpacked tables.
struct BezierObjectRecord {
  int32_t patchCount, pointCount, firstIndex, firstPoint;
};
extern const BezierObjectRecord kBezierObjects[6];  // by BezierObject; "off" is all zero

// The box's control points are also the lattice of the patch and volume deformations.
constexpr int kLatticeFirstPoint = 813;
constexpr int kLatticePointCount = 56;

// Vertices and faces per tessellated patch.
constexpr int kPatchVertices = 72;
constexpr int kPatchFaces = 120;

constexpr uint16_t kNoControlPoint = 0xFFFF;

// Everything the Bezier objects keep for the whole run.
struct BezierState {
  std::vector<Vec3> points;          // the unpacked control points; edits stay until the end
  std::vector<uint16_t> indices;     // the unpacked patch indices
  std::vector<Vec3> latticeRest;     // the box as unpacked, for "zero edit values"
  Vec3 trianglePoints[kTrianglePointCount] = {};
  uint8_t object = BezierOff;        // the object being shown
  std::vector<Vec3> screenPoints;    // this frame's screen copy of the object's control points
};

// Decodes `records` records of eight 11-bit fields (field v stands for (v - 1010) / 1000).
std::vector<float> UnpackCoordinateRecords(const uint8_t* packed, int records);
// Decodes `records` records of eight 9-bit fields.
std::vector<uint16_t> UnpackIndexRecords(const uint8_t* packed, int records);

// Start-up: unpacks both tables into `state` and keeps the box's 56 points as the lattice's
// rest copy.
void UnpackBezierTables(BezierState& state);

// The control points and patch indices of the object shown (the triangle's ten points and no
// patches for BezierTriangle; nothing for "off").
Vec3* BezierControlPoints(BezierState& state);
const uint16_t* BezierPatchIndices(const BezierState& state);
int BezierPointCount(const BezierState& state);
int BezierPatchCount(const BezierState& state);

// Makes `object` the one shown. The triangle gets its ten control points from the tetrahedron's
// first face (a flat patch until edited). The mesh gets fresh arrays with room for 30000
// vertices and faces; the frame fills them.
void SetUpBezierObject(BezierState& state, uint8_t object, Mesh& mesh);

// One point of the bicubic patch whose 16 control points (row by row) are
// points[patch[0..15]]: u runs along a row, v across the rows.
Vec3 EvaluatePatch(float u, float v, const Vec3* points, const uint16_t* patch);

// What the frame hands to the re-tessellation: the view (rotation scaled by zoom and the view
// centre) and a control point being dragged (its screen x and y move by the drag).
struct BezierView {
  Mat3 scaledViewRotation{};
  float centreX = 0, centreY = 0;
  int32_t dragPoint = -1;
  float dragX = 0, dragY = 0;
};

// The screen position of a control point: p * scaledViewRotation + (centre, 0).
Vec3 ControlPointOnScreen(Vec3 p, const BezierView& view);

// Rebuilds the object for this frame. Tea set and box: the control points go to the screen
// (screenPoints), each patch becomes 72 vertices and 120 faces there, and the vertices (depth
// + 200) are both the model and the view positions, with normals, chunks, edges and texture
// coordinates (the hooks' step) computed from them; returns true. Triangle: 900 samples of the
// cubic triangle from a fixed seed, paired into faces and centred and scaled into the unit box
// with their normals; returns false, the ordinary view transform follows. Returns false and
// changes nothing when no object is shown.
bool TessellateBezierObject(BezierState& state, Mesh& mesh, const BezierView& view,
                            const MeshHooks& hooks);

// One face per pair of nearest points: pairs the lowest unused point with its nearest unused
// later point (a later one wins a tie) until none is left, then closes each pair (p, q) with
// the point nearest to q (the lowest on a tie). Writes at most n / 2 faces and returns their
// number.
int TriangulateSamples(const Vec3* points, int n, Face* faces);

// Release of a dragged control point: point k takes the model position of its dragged screen
// point (the view's drag applied), through the inverse of the view rotation. Ignores k past the
// object's points and kNoControlPoint.
void WriteBackControlPoint(BezierState& state, uint16_t k, const BezierView& view, float zoom);
