/*
 * Moves the frame's view positions in place and turns them into new model vertices when an edit is
 * submitted. ApplyPartEdit picks a run of vertices or gathers scattered ones, and EditGathered
 * deforms and shapes that set; PlaceEditOffsets adds the handles' shift later, once the positions
 * are on the screen. DeformSet leaves the offset and size of its set in the frame's edit controls,
 * where the lattice drag and the lattice's screen points pick them up. SubmitEditIfAsked undoes
 * the view transform for the whole mesh and puts the controls back to rest, so it has to follow
 * the other steps.
 */
#include "render/part_edit.h"

#include <algorithm>
#include <cmath>

#include "mesh/mesh_ops.h"
#include "shapes/deform.h"
#include "render/frame_state.h"

namespace {

// Values without a case of their own in ApplyPartEdit, 5 and 7 among them, work on the sketched
// list A.
constexpr uint8_t kPartOff = 0, kPartJoined = 1, kPartChunk = 2, kPartWhole = 3, kPartArea = 4,
                  kPartSketchedRigid = 5, kPartProtruding = 7;
constexpr uint8_t kEditVertex = 1, kEditFace = 2, kEditEdge = 3;
constexpr uint8_t kStickedOn = 1, kAreaOn = 0;
constexpr uint8_t kSketchFinished = 2;
// A submitted coordinate beyond this (model units; the object fills the unit box) is refused.
constexpr float kLargestModelCoordinate = 1e6f;

// The joined object's vertices are the last ones of the mesh, so users of this test start at
// vertexCount minus the joined count; the upper bound keeps that start from going negative.
bool HasJoinedPart(const FrameState& frame) {
  return frame.joinedPart.vertices > 0 && frame.joinedPart.vertices <= frame.mesh.vertexCount;
}

// The selected chunk's vertex run, or an empty one.
ChunkRecord SelectedChunk(const FrameState& frame) {
  const Mesh& m = frame.mesh;
  const int32_t c = frame.interaction.currentParticle;
  // A mesh with a single chunk counts as having none selected. The caller tests vertexCount alone,
  // so a zero count is the sign for every refusal.
  if (c < 0 || m.chunkCount <= 1 || size_t(c) >= m.chunks.size()) return {0, 0, 0, 0};
  ChunkRecord r = m.chunks[size_t(c)];
  // A run that leaves the vertex array is emptied rather than cut short, so a chunk is edited
  // whole or not at all.
  if (r.vertexStart < 0 || r.vertexCount <= 0 || r.vertexStart + r.vertexCount > m.vertexCount)
    r.vertexCount = 0;
  return r;
}

// The drag of a control point this frame, in view pixels (0 when none).
Vec3 ControlPointDrag(const InteractionState& in) {
  // The drag is measured from the press, not from the last frame, so it belongs on stored
  // positions and not on already dragged ones.
  if (!in.controlPointPicked || !in.leftDragActive) return {};
  return {float(in.leftDragCurrent[0] - in.leftDragPress[0]),
          float(in.leftDragCurrent[1] - in.leftDragPress[1]), 0.0f};
}

// The settings of the chosen deformation, with `lattice` the frame's copy of the lattice (the
// dragged point already moved, so the surface follows the drag live).
DeformSettings DeformSettingsOf(const FrameState& frame,
                                const Vec3* lattice) {
  DeformSettings s;
  s.kind = DeformKind(std::min<int>(frame.settings.edit.chooseDeformation, 4));
  const BezierState& b = frame.bezier;
  // The three lattice pointers are set together, and just when the rest lattice is complete and
  // the index list reaches the end of the box's 64 entries; otherwise they keep their defaults.
  if (b.latticeRest.size() == size_t(kLatticePointCount) &&
      b.indices.size() >= size_t(kBezierObjects[BezierBox].firstIndex + 64)) {
    s.lattice = lattice;
    s.latticeRest = b.latticeRest.data();
    s.boxPatches = b.indices.data() + kBezierObjects[BezierBox].firstIndex;
  }
  s.viewRotation = frame.viewState.viewRotation;
  s.volumeFactor = frame.settings.edit.factorTolerance;
  s.twistTurns = frame.settings.edit.factorDisplacement + 1;
  s.cageLive = frame.editControls.cageLive;
  s.cageRest = frame.editControls.cageRest;
  const int16_t* w = frame.layout.handlePositions;
  // A handle value of 200 means zero and 40 steps make one unit: w[8] = 240 and w[7] = 180 give
  // {1, -0.5}. Entry 8 comes first.
  s.hermite = {float(w[8] - 200) / 40.0f, float(w[7] - 200) / 40.0f};
  return s;
}

// The frame's copy of the lattice: the stored points, with a dragged point moved as its
// release will store it.
void FrameLattice(const FrameState& frame, Vec3* out) {
  const BezierState& b = frame.bezier;
  if (b.points.size() < size_t(kLatticeFirstPoint + kLatticePointCount)) return;
  std::copy_n(b.points.begin() + kLatticeFirstPoint, kLatticePointCount, out);
  const InteractionState& in = frame.interaction;
  const Vec3 drag = ControlPointDrag(in);
  const int k = in.pickedControlPoint;
  if ((drag.x == 0 && drag.y == 0) || k >= kLatticePointCount) return;
  const EditControls& e = frame.editControls;
  // A Patch lattice is in units of the set's size, so pixels are divided by lastSize: a drag of 50
  // with a size of 200 moves the point by 0.25. With a size of 0 the drag is left out. A Volume
  // lattice turns with the object, so its drag goes back through the inverse of view rotation and
  // zoom.
  if (frame.settings.edit.chooseDeformation == uint8_t(DeformKind::Patch) && e.lastSize != 0)
    out[k] = out[k] + drag * (1 / e.lastSize);
  else if (frame.settings.edit.chooseDeformation == uint8_t(DeformKind::Volume))
    out[k] = out[k] + transformVector(inverseViewRotation(frame.viewState.scaledViewRotation,
                                                          frame.viewState.zoom), drag);
}

// The spline cage: refitted to the set when asked (nothing is deformed in that frame), else the
// live cage follows the committed one and a dragged cage point. Returns false in a refit frame.
bool PrepareSplineCage(const FrameState& frame, const Vec3* set, int count, Vec3 offset) {
  EditControls& e = frame.editControls;
  // The first use fits a cage even without a request. An empty set leaves the request standing, so
  // a later frame can still serve it.
  if (frame.splineDeformation || !e.cageFitted) {
    if (count <= 0) return false;
    FitSplineCage(set, count, e.cageCommitted);
    // Moves the fitted cage to view pixels: an 800 x 600 view with offset (10, -20) adds (410,
    // 280, 0).
    const Vec3 place{float(frame.layout.viewWidth) / 2 + offset.x,
                     float(frame.layout.viewHeight) / 2 + offset.y, 0};
    for (Vec3& p : e.cageCommitted) p = p + place;
    std::copy_n(e.cageCommitted, 4, e.cageRest);
    std::copy_n(e.cageCommitted, 4, e.cageLive);
    frame.splineDeformation = false;
    e.cageFitted = true;
    return false;
  }
  // Starting again from the committed cage keeps the drag, which is measured from its press, from
  // adding up over the frames.
  std::copy_n(e.cageCommitted, 4, e.cageLive);
  const InteractionState& in = frame.interaction;
  // The cage is kept in view pixels, so the drag is added unscaled. Picks of 4 and above name no
  // cage point.
  if (in.pickedControlPoint < 4)
    e.cageLive[in.pickedControlPoint] = e.cageLive[in.pickedControlPoint] + ControlPointDrag(in);
  return true;
}

// Deforms a set (centred on `offset`) by the chosen deformation and remembers O and h.
void DeformSet(const FrameState& frame, Vec3* set, int count, Vec3 offset,
               float h) {
  Vec3 lattice[kLatticePointCount];
  // Runs before lastSize is replaced below, so a dragged Patch point is scaled by the size the
  // previous call left.
  FrameLattice(frame, lattice);
  DeformSettings s = DeformSettingsOf(frame, lattice);
  // PlaceEditOffsets uses both values to lay the lattice over the deformed set, and the next
  // lattice drag is scaled by the size.
  frame.editControls.lastOffset = offset;
  frame.editControls.lastSize = h;
  if (s.kind == DeformKind::Spline && !PrepareSplineCage(frame, set, count, offset)) return;
  Deform(set, count, offset, h, s);
}

// The part transform over a gathered set of vertex positions.
void EditGathered(const FrameState& frame, Vec3* set, int count) {
  if (count <= 0) return;
  // The bounds are taken before the deformation, so ShapePart gets the centre the set arrived
  // with, however far the deformation has moved it.
  const Bounds b = normaliseBounds(set, count, kTagOcen);
  if (frame.settings.edit.chooseDeformation != 0)
    DeformSet(frame, set, count, b.centre, b.halfExtent);
  const EditTransform edit =
      EditTransformOfHandles(frame.layout.handlePositions, frame.layout.handleDefaults);
  ShapePart(set, count, frame.viewState.zoom, edit, frame.editControls.profile, b.centre);
}

// The rigid part follows the edit: list B moves by the mean motion of the rigid triangles.
void FollowRigidPart(const FrameState& frame, const Vec3* saved) {
  const std::vector<int32_t>& listB = frame.interaction.sketchedAreas[1];
  // Element 0 is no vertex index: it has to exceed 10 for the list to count at all, and the
  // indices start at element 1.
  if (listB.empty() || listB[0] <= 10) return;
  MeshArray<Vec3>& view = frame.mesh.viewVertices;
  const int32_t* rigid = frame.interaction.rigidPart;
  Mat3 r{1, 0, 0, 0, 1, 0, 0, 0, 1};
  Vec3 t{};
  for (int tri = 0; tri < 4; ++tri) {
    Vec3 before[3], after[3];
    for (int c = 0; c < 3; ++c) {
      const int32_t v = rigid[3 * tri + c];
      // One bad corner index ends the function before a vertex of list B has moved, so the list is
      // never left half moved.
      if (v < 0 || v >= frame.mesh.vertexCount) return;
      // The two arrays run in step: triangle 2 has entries 6, 7 and 8 in both. saved holds the
      // corners from before the edit, view those after it.
      before[c] = saved[3 * tri + c];
      after[c] = view[size_t(v)];
    }
    const RigidTransform rt = rigidTransformBetweenTriangles(before, after);
    r = multiply3x3(r, rt.rotation);  // for a row vector the earlier triangle acts first
    t = t + rt.translation;
  }
  // Four translations were added up, so a quarter is their mean: x shifts of 2, 4, 4 and 6 give 4.
  t = t * 0.25f;
  // A negative entry ends the list, while an index past the mesh is just passed over.
  for (size_t i = 1; i < listB.size() && listB[i] >= 0; ++i)
    if (listB[i] < frame.mesh.vertexCount)
      view[size_t(listB[i])] = transformVector(r, view[size_t(listB[i])]) + t;
}

}  // namespace

void ApplyPartEdit(const FrameState& frame) {
  Mesh& mesh = frame.mesh;
  const int32_t n = std::min<int32_t>(mesh.vertexCount, int32_t(mesh.viewVertices.size()));
  if (n <= 0) return;
  Vec3* view = mesh.viewVertices.data();
  const uint8_t part = frame.settings.edit.choosePartToEdit;
  if (part == kPartOff) {
    // With no part chosen the whole object is deformed about the origin, with the zoom as its
    // size. ShapePart is not run on this path, so the square editor's handles do not shape the
    // object here.
    if (frame.settings.edit.chooseDeformation != 0)
      DeformSet(frame, view, n, {}, frame.viewState.zoom);
    return;
  }
  std::vector<Vec3> gathered;
  std::vector<int32_t> indices;  // for gathered sets; empty for runs edited in place
  // Neighbouring vertices are edited through this pointer without a copy; scattered ones go
  // through indices and gathered. A null run with no indices means there is nothing to edit.
  Vec3* run = nullptr;
  int32_t runCount = 0;
  switch (part) {
    case kPartJoined:
      if (HasJoinedPart(frame)) {
        // With 1000 vertices of which 200 are joined, the run starts at 800.
        run = view + (mesh.vertexCount - frame.joinedPart.vertices);
        runCount = frame.joinedPart.vertices;
      }
      break;
    case kPartChunk: {
      const ChunkRecord r = SelectedChunk(frame);
      if (r.vertexCount > 0) run = view + r.vertexStart, runCount = r.vertexCount;
      break;
    }
    case kPartWhole: run = view, runCount = n; break;
    case kPartArea: {
      const float* a = frame.layout.areaRect;
      const float cx = float(frame.layout.viewCentreX);
      const float cy = float(frame.layout.viewCentreY);
      // The rectangle is in screen pixels but the view positions still lack the view centre, so
      // the centre is taken off the rectangle. Its corners may come in either order: x values 500
      // and 300 with a centre of 400 give -100 to 100, the upper end excluded.
      const float x0 = std::min(a[0], a[2]) - cx, x1 = std::max(a[0], a[2]) - cx;
      const float y0 = std::min(a[1], a[3]) - cy, y1 = std::max(a[1], a[3]) - cy;
      for (int32_t i = 0; i < n; ++i)
        if (view[i].x >= x0 && view[i].x < x1 && view[i].y >= y0 && view[i].y < y1)
          indices.push_back(i);
      break;
    }
    default: {
      // The sketched lists and the protruding parts: list A, once the sketch is finished.
      const std::vector<int32_t>& listA = frame.interaction.sketchedAreas[0];
      // An unfinished sketch edits nothing. Protruding parts use the same list without waiting for
      // the sketch state.
      if (frame.interaction.sketchState != kSketchFinished && part != kPartProtruding) break;
      // As in list B, element 0 is skipped and a negative entry ends the list.
      for (size_t i = 1; i < listA.size() && listA[i] >= 0; ++i)
        if (listA[i] < n) indices.push_back(listA[i]);
      break;
    }
  }
  if (run) {
    EditGathered(frame, run, runCount);
    return;
  }
  if (indices.empty()) return;
  // The twelve rigid corners have to be saved before the write-back below, because FollowRigidPart
  // works out the motion from old and new positions.
  Vec3 savedRigid[12];
  const bool rigid = part == kPartSketchedRigid;
  if (rigid)
    for (int k = 0; k < 12; ++k) {
      const int32_t v = frame.interaction.rigidPart[k];
      savedRigid[k] = v >= 0 && v < n ? view[v] : Vec3{};
    }
  // Gathered entry i belongs to vertex indices[i], so the edit must keep the order of the set for
  // the write-back to reach the right vertices.
  gathered.resize(indices.size());
  for (size_t i = 0; i < indices.size(); ++i) gathered[i] = view[indices[i]];
  EditGathered(frame, gathered.data(), int(gathered.size()));
  for (size_t i = 0; i < indices.size(); ++i) view[indices[i]] = gathered[i];
  if (rigid) FollowRigidPart(frame, savedRigid);
}

void TurnJoinedNormals(const FrameState& frame) {
  if (!HasJoinedPart(frame)) return;
  Mesh& m = frame.mesh;
  // Normals are directions, so the handles' rotation is applied and their shift is not.
  const Mat3 r =
      EditTransformOfHandles(frame.layout.handlePositions, frame.layout.handleDefaults).rotation;
  const int32_t v0 = m.vertexCount - frame.joinedPart.vertices;
  // The joined faces also close their array. A joined count above faceCount gives a start of 0
  // instead of a negative one.
  const int32_t f0 = std::max(0, m.faceCount - frame.joinedPart.faces);
  if (m.viewVertexNormals.size() >= size_t(m.vertexCount)) {
    Vec3* normals = m.viewVertexNormals.data() + v0;
    transformVectors(r, normals, normals, frame.joinedPart.vertices);
  }
  if (m.viewFaceNormals.size() >= size_t(m.faceCount) && m.faceCount > f0) {
    Vec3* normals = m.viewFaceNormals.data() + f0;
    transformVectors(r, normals, normals, m.faceCount - f0);
  }
}

void DragEditElement(const FrameState& frame) {
  const InteractionState& in = frame.interaction;
  const uint8_t mode = frame.settings.edit.editMesh;
  if (mode == 0 || in.selectedElement == -1) return;
  Mesh& m = frame.mesh;
  // Depth is held in tenths: an editDragDepth of 25 moves the element by 2.5 along z.
  const Vec3 d{float(in.editDragCurrent[0] - in.editDragPress[0]),
               float(in.editDragCurrent[1] - in.editDragPress[1]), float(in.editDragDepth) / 10};
  int32_t moved[3] = {-1, -1, -1};
  int count = 0;
  // Vertex and edge picks count from 1, face picks from 0: a pick of 1 is vertex 0 but face 1. A
  // vertex or edge pick of 0 becomes -1 and fails the range tests below, leaving count at 0.
  const int32_t e = mode == kEditFace ? in.selectedElement : in.selectedElement - 1;
  if (mode == kEditVertex && e >= 0 && e < m.vertexCount) {
    moved[0] = e, count = 1;
  } else if (mode == kEditFace && e >= 0 && e < m.faceCount && size_t(e) < m.faces.size()) {
    const Face& f = m.faces[size_t(e)];
    moved[0] = f.a, moved[1] = f.b, moved[2] = f.c, count = 3;
  } else if (mode == kEditEdge && e >= 0 && e < m.edgeCount && size_t(e) < m.edges.size()) {
    moved[0] = m.edges[size_t(e)].a, moved[1] = m.edges[size_t(e)].b, count = 2;
  }
  const int32_t n = std::min<int32_t>(m.vertexCount, int32_t(m.viewVertices.size()));
  const bool sticked = frame.settings.edit.stickedEdit == kStickedOn;
  DragVertices(m.viewVertices.data(), n, moved, count, d, sticked);
}

bool EditMovesViewVertices(const FrameState& frame) {
  const PartEditSettings& edit = frame.settings.edit;
  // These conditions have to cover whatever starts an edit step in this file. They may answer true
  // for a part that turns out empty, but a new step that moves vertices needs its condition added
  // here.
  return edit.choosePartToEdit != kPartOff || edit.chooseDeformation != 0 ||
         (edit.editMesh != 0 && frame.interaction.selectedElement != -1) || HasJoinedPart(frame);
}

void PlaceEditOffsets(const FrameState& frame) {
  Mesh& m = frame.mesh;
  const Vec3 e =
      EditTransformOfHandles(frame.layout.handlePositions, frame.layout.handleDefaults).shift;
  const int32_t n = std::min<int32_t>(m.vertexCount, int32_t(m.viewVertices.size()));
  // A joined part takes precedence: while there is one, a chosen chunk gets no shift.
  if (HasJoinedPart(frame)) {
    for (int32_t i = m.vertexCount - frame.joinedPart.vertices; i < n; ++i)
      m.viewVertices[size_t(i)] = m.viewVertices[size_t(i)] + e;
  } else if (frame.settings.edit.choosePartToEdit == kPartChunk &&
             frame.interaction.currentParticle >= 0 && (e.x != 0 || e.y != 0 || e.z != 0)) {
    // Faces share vertices, so without these marks a vertex used by six faces would be shifted six
    // times.
    std::vector<uint8_t> done(size_t(std::max(n, 0)), 0);
    const uint32_t chunk = uint32_t(frame.interaction.currentParticle);
    const size_t listed = std::min(m.faces.size(), m.chunkOfFace.size());
    const int32_t faces = std::min<int32_t>(m.faceCount, int32_t(listed));
    for (int32_t f = 0; f < faces; ++f) {
      if (m.chunkOfFace[size_t(f)] != chunk) continue;
      for (int32_t v : {m.faces[size_t(f)].a, m.faces[size_t(f)].b, m.faces[size_t(f)].c})
        if (v >= 0 && v < n && !done[size_t(v)]) {
          done[size_t(v)] = 1;
          m.viewVertices[size_t(v)] = m.viewVertices[size_t(v)] + e;
        }
    }
  }
  // The lattice's screen points, for the control net and picking.
  EditControls& c = frame.editControls;
  const uint8_t kind = frame.settings.edit.chooseDeformation;
  // Cleared before the early returns, so no points of an earlier deformation stay behind for the
  // net or picking.
  c.latticeScreen.clear();
  if (kind != uint8_t(DeformKind::Patch) && kind != uint8_t(DeformKind::Volume)) return;
  Vec3 lattice[kLatticePointCount];
  if (frame.bezier.points.size() < size_t(kLatticeFirstPoint + kLatticePointCount)) return;
  FrameLattice(frame, lattice);
  const Vec3 centre{float(frame.layout.viewCentreX), float(frame.layout.viewCentreY), 0};
  // Until a deformation has stored a size, the zoom stands in for it.
  const float h = c.lastSize != 0 ? c.lastSize : frame.viewState.zoom;
  c.latticeScreen.resize(kLatticePointCount);
  for (int k = 0; k < kLatticePointCount; ++k) {
    // Patch points already lie along the view axes; Volume points follow the object and are turned
    // first. With a size of 200, offset 10 and centre 400, a coordinate of 0.5 then lands at 510.
    const Vec3 p = kind == uint8_t(DeformKind::Patch)
                       ? lattice[k]
                       : transformVector(frame.viewState.viewRotation, lattice[k]);
    c.latticeScreen[size_t(k)] = p * h + c.lastOffset + centre;
  }
}

bool SubmitEditIfAsked(const FrameState& frame) {
  InteractionState& in = frame.interaction;
  const bool deformation = frame.submitDeformation;
  const bool meshEdit = in.submitEdit && frame.settings.edit.editMesh != 0;
  // A release after a chunk click also raises submitEdit: outside "edit mesh" there is no
  // pending edit, and the object stays as it is.
  in.submitEdit = false;
  if (!deformation && !meshEdit) return false;
  Mesh& m = frame.mesh;
  const int32_t n = m.vertexCount;
  bool written = false;
  // An edit is also dropped while a Bezier object is selected, or at zoom 0, where the view cannot
  // be inverted. The controls below are reset all the same.
  if (n > 0 && m.viewVertices.size() >= size_t(n) && m.vertices.size() >= size_t(n) &&
      frame.settings.edit.selectBezierObject == 0 && frame.viewState.zoom != 0) {
    const Mat3 inverse =
        inverseViewRotation(frame.viewState.scaledViewRotation, frame.viewState.zoom);
    const Vec3 centre{float(frame.layout.viewCentreX), float(frame.layout.viewCentreY), 0};
    // Results are collected apart from the mesh, so one refused coordinate at the last vertex
    // still leaves every stored vertex untouched.
    std::vector<Vec3> result(static_cast<size_t>(n));
    bool sound = true;
    for (int32_t i = 0; i < n && sound; ++i) {
      const Vec3 v = transformVector(inverse, m.viewVertices[size_t(i)] - centre);
      sound = std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
              std::fabs(v.x) < kLargestModelCoordinate &&
              std::fabs(v.y) < kLargestModelCoordinate && std::fabs(v.z) < kLargestModelCoordinate;
      result[size_t(i)] = v;
    }
    if (sound) {
      std::copy(result.begin(), result.end(), m.vertices.begin());
      // The stored normals belong to the old positions and have to be rebuilt, face normals first.
      if (m.faceCount > 0) {
        computeFaceNormals(m);
        computeVertexNormals(m);
      }
      written = true;
    }
  }
  // From here on the reset runs whether or not the vertices were written; otherwise the same edit
  // would act again in the next frame.
  in.selectedElement = -1;
  in.editDragPress[0] = in.editDragPress[1] = in.editDragCurrent[0] = in.editDragCurrent[1] = 0;
  in.editDragDepth = 0;
  frame.submitDeformation = false;
  std::copy(std::begin(frame.layout.handleDefaults), std::end(frame.layout.handleDefaults),
            frame.layout.handlePositions);
  BezierState& b = frame.bezier;
  if (b.points.size() >= size_t(kLatticeFirstPoint + kLatticePointCount) &&
      b.latticeRest.size() == size_t(kLatticePointCount))
    std::copy(b.latticeRest.begin(), b.latticeRest.end(), b.points.begin() + kLatticeFirstPoint);
  // Has to come after the handles are back at their defaults, since the profile curve is rebuilt
  // from them.
  RedrawSquareEditor(frame.menuPanel, frame.layout, frame.editControls);
  return written;
}

void DrawAreaRectangleOfFrame(const FrameState& frame) {
  if (frame.settings.edit.setTesselateArea != kAreaOn) return;
  // Negative sizes are raised to 0 first, as they would turn into huge values in size_t.
  const size_t n =
      size_t(std::max(frame.layout.viewWidth, 0)) * size_t(std::max(frame.layout.viewHeight, 0));
  if (n == 0 || frame.view.viewBuffer.size() < n) return;
  DrawAreaRectangle(frame.view.viewBuffer.data(), frame.layout.viewWidth, frame.layout.viewHeight,
                    frame.view.handleMarks, frame.layout.areaRect);
}

void RedrawSquareEditor(std::vector<uint32_t>& menuPanel, const Layout& layout,
                        EditControls& controls) {
  const int width = layout.panelWidth;
  if (width <= 0) return;
  // The panel's height is not stored: 60000 pixels at a width of 200 make 300 rows, and a partial
  // last row is dropped.
  const int rows = int(menuPanel.size() / size_t(width));
  DrawSquareEditor(menuPanel.empty() ? nullptr : menuPanel.data(), width, rows, layout.squareTop,
                   layout.handlePositions, controls.profile);
}
