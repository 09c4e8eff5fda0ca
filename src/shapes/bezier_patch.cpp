#include <algorithm>
#include <cmath>

#include "mesh/mesh_ops.h"
#include "shapes/bezier_objects.h"
#include "surface/random.h"

namespace {

// The cubic Bernstein weights ((1-t)^3, 3t(1-t)^2, 3t^2(1-t), t^3).
struct Weights {
  float w[4];
};

constexpr Weights Bernstein(float t) {
  const float s = 1 - t;
  return {{s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t}};
}

// Rows j = 0..8 at v = j/8 and columns i = 0..7 at u = i/7 of every tessellated patch: the
// last column lies on the patch's edge, so neighbouring patches meet without a slit.
constexpr int kRows = 9, kColumns = 8;

struct PatchWeights {
  Weights u[kColumns], v[kRows];
};

constexpr PatchWeights MakePatchWeights() {
  PatchWeights p{};
  for (int i = 0; i < kColumns; ++i) p.u[i] = Bernstein(float(i) / 7);
  for (int j = 0; j < kRows; ++j) p.v[j] = Bernstein(float(j) / 8);
  return p;
}

constexpr PatchWeights kWeights = MakePatchWeights();

// The 120 faces of one patch, local vertex numbers: two triangles per cell of each row pair,
// then the first triangle of every row pair once more, turned the same way, so that a patch
// keeps its 120 faces without a face that looks the other way over the same cell.
struct PatchFaces {
  Face f[kPatchFaces];
};

constexpr PatchFaces MakePatchFaces() {
  PatchFaces p{};
  int n = 0;
  for (int j = 0; j < 8; ++j) {
    const int r = 8 * j;
    for (int i = 0; i < 7; ++i) {
      p.f[n++] = {r + i, r + i + 1, r + i + 8};
      p.f[n++] = {r + i + 8, r + i + 1, r + i + 9};
    }
  }
  for (int k = 0; k < 8; ++k) p.f[n++] = {8 * k + 8, 8 * k, 8 * k + 1};
  return p;
}

constexpr PatchFaces kFaces = MakePatchFaces();

// Gives the mesh arrays room for the counts when they lack it (the object is rebuilt every
// frame, so nothing in them needs keeping).
void EnsureRoom(Mesh& mesh, int32_t vertices, int32_t faces) {
  const size_t v = size_t(vertices), f = size_t(faces);
  if (mesh.vertices.size() >= v && mesh.faces.size() >= f && mesh.vertexNormals.size() >= v &&
      mesh.viewVertices.size() >= v && mesh.viewVertexNormals.size() >= v &&
      mesh.vertexUV.size() >= v && mesh.vertexUV16.size() >= v && mesh.faceNormals.size() >= f &&
      mesh.viewFaceNormals.size() >= f && mesh.edges.size() >= 3 * f)
    return;
  releaseMesh(mesh, kTagFrea);
  mesh.vertexCount = vertices;
  mesh.faceCount = faces;
  allocateMesh(mesh, kTagAlla);
}

// What every rebuilt object needs before it is drawn: normals, chunks, edges and texture
// coordinates.
void FinishObject(Mesh& mesh, const MeshHooks& hooks) {
  computeFaceNormals(mesh);
  computeVertexNormals(mesh);
  detectChunks(mesh);
  sortFacesByChunk(mesh);
  buildEdgeTable(mesh);
  if (hooks.textureCoordinates) hooks.textureCoordinates(mesh);
}

// The tea set and the box: patches tessellated on the screen.
void TessellatePatches(BezierState& state, Mesh& mesh, const BezierView& view) {
  const int patches = BezierPatchCount(state);
  const uint16_t* indices = BezierPatchIndices(state);
  const Vec3* screen = state.screenPoints.data();
  const int32_t nV = kPatchVertices * patches, nF = kPatchFaces * patches;
  EnsureRoom(mesh, nV, nF);
  Vec3* out = mesh.vertices.data();
  Face* faces = mesh.faces.data();
  for (int p = 0; p < patches; ++p) {
    const uint16_t* patch = indices + 16 * p;
    // G . B(u) per row and column, then B(v) across the rows.
    Vec3 rowPoint[4][kColumns];
    for (int r = 0; r < 4; ++r)
      for (int i = 0; i < kColumns; ++i) {
        const float* w = kWeights.u[i].w;
        rowPoint[r][i] = screen[patch[4 * r]] * w[0] + screen[patch[4 * r + 1]] * w[1] +
                         screen[patch[4 * r + 2]] * w[2] + screen[patch[4 * r + 3]] * w[3];
      }
    Vec3* v = out + kPatchVertices * p;
    for (int j = 0; j < kRows; ++j) {
      const float* w = kWeights.v[j].w;
      for (int i = 0; i < kColumns; ++i) {
        Vec3 q = rowPoint[0][i] * w[0] + rowPoint[1][i] * w[1] + rowPoint[2][i] * w[2] +
                 rowPoint[3][i] * w[3];
        q.z += 200;
        v[kColumns * j + i] = q;
      }
    }
    const int32_t base = kPatchVertices * p;
    Face* f = faces + kPatchFaces * p;
    for (int k = 0; k < kPatchFaces; ++k)
      f[k] = {kFaces.f[k].a + base, kFaces.f[k].b + base, kFaces.f[k].c + base};
  }
  mesh.vertexCount = nV;
  mesh.faceCount = nF;
}

// The cubic triangle: 900 samples at fixed random barycentric positions near corner C.
void SampleTriangle(const BezierState& state, Mesh& mesh) {
  constexpr int kSamples = 900, kKept = 802, kPaired = 800;
  EnsureRoom(mesh, kSamples, kPaired / 2);
  const Vec3* P = state.trianglePoints;
  // The same seed every frame gives the same samples every frame; a seed of its own leaves the
  // program's generator alone.
  uint32_t seed = 0xF0F0F0DDu;
  Vec3* out = mesh.vertices.data();
  for (int k = 0; k < kSamples; ++k) {
    const int s = NextRandom(seed, 0, 100);
    const int t = NextRandom(seed, 0, 100);
    const float a = float(t) / 255, b = float(s) / 255, c = 1 - a - b;
    out[k] = P[0] * (a * a * a) + P[1] * (3 * a * a * b) + P[2] * (3 * a * b * b) + P[3] * (b * b * b) +
             P[4] * (3 * b * b * c) + P[5] * (3 * b * c * c) + P[6] * (c * c * c) +
             P[7] * (3 * c * c * a) + P[8] * (3 * c * a * a) + P[9] * (6 * a * b * c);
  }
  mesh.vertexCount = kKept;
  mesh.faceCount = TriangulateSamples(out, kPaired, mesh.faces.data());
  normaliseBounds(out, kKept, 0);
}

}  // namespace

Vec3 EvaluatePatch(float u, float v, const Vec3* points, const uint16_t* patch) {
  const Weights wu = Bernstein(u), wv = Bernstein(v);
  Vec3 sum{0, 0, 0};
  for (int r = 0; r < 4; ++r) {
    const Vec3 row = points[patch[4 * r]] * wu.w[0] + points[patch[4 * r + 1]] * wu.w[1] +
                     points[patch[4 * r + 2]] * wu.w[2] + points[patch[4 * r + 3]] * wu.w[3];
    sum = sum + row * wv.w[r];
  }
  return sum;
}

Vec3 ControlPointOnScreen(Vec3 p, const BezierView& view) {
  Vec3 s = transformVector(view.scaledViewRotation, p);
  s.x += view.centreX;
  s.y += view.centreY;
  return s;
}

bool TessellateBezierObject(BezierState& state, Mesh& mesh, const BezierView& view,
                            const MeshHooks& hooks) {
  const int count = BezierPointCount(state);
  if (count == 0) return false;
  const Vec3* points = BezierControlPoints(state);
  state.screenPoints.resize(size_t(count));
  for (int k = 0; k < count; ++k) state.screenPoints[size_t(k)] = ControlPointOnScreen(points[k], view);
  if (view.dragPoint >= 0 && view.dragPoint < count) {
    state.screenPoints[size_t(view.dragPoint)].x += view.dragX;
    state.screenPoints[size_t(view.dragPoint)].y += view.dragY;
  }

  if (state.object == BezierTriangle) {
    SampleTriangle(state, mesh);
    FinishObject(mesh, hooks);
    return false;
  }
  TessellatePatches(state, mesh, view);
  FinishObject(mesh, hooks);
  // The surface was built on the screen: its positions and normals already are the view's.
  const size_t nV = size_t(mesh.vertexCount), nF = size_t(mesh.faceCount);
  std::copy_n(mesh.vertices.begin(), nV, mesh.viewVertices.begin());
  std::copy_n(mesh.vertexNormals.begin(), nV, mesh.viewVertexNormals.begin());
  std::copy_n(mesh.faceNormals.begin(), nF, mesh.viewFaceNormals.begin());
  return true;
}

void WriteBackControlPoint(BezierState& state, uint16_t k, const BezierView& view, float zoom) {
  if (k == kNoControlPoint || int(k) >= BezierPointCount(state) || !(zoom != 0)) return;
  Vec3* points = BezierControlPoints(state);
  Vec3 s = ControlPointOnScreen(points[k], view);
  if (view.dragPoint == int(k)) {
    s.x += view.dragX;
    s.y += view.dragY;
  }
  s.x -= view.centreX;
  s.y -= view.centreY;
  const Vec3 model = transformVector(inverseViewRotation(view.scaledViewRotation, zoom), s);
  if (std::isfinite(model.x) && std::isfinite(model.y) && std::isfinite(model.z)) points[k] = model;
}
