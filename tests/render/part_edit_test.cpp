/*
 * Draws small frames of an octahedron and checks how part edits, deformations and mesh drags
 * change the view vertices and, once submitted, the mesh itself. A test sets menu entries, handle
 * positions or drag state on its own fixture, draws, and compares the result with an untouched
 * fixture or with a snapshot of the mesh. Submit flags act as one-shot requests: a test raises
 * one, and the next frame handles and clears it. Edits therefore have to be in place before the
 * frame that should show or store them.
 */
#include "render/part_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mesh/mesh_ops.h"
#include "render/render_frame.h"
#include "render_fixture.h"
#include "menu/surface_commands.h"
#include "menu/frame_settings.h"

namespace {

// The set-up runs once, on the first call, and later fixtures take their pictures, lights and
// tables from the same workbench. It is never deleted, so the reference stays valid until the
// process ends.
const Workbench& StartUpPictures() {
  static const Workbench* built = [] {
    auto* wb = new Workbench;
    SetUpLightsAndPictures(*wb);
    UnpackBezierTables(wb->bezier);
    return wb;
  }();
  return *built;
}

// A workbench showing an octahedron, with the handles at rest and the menu in "stop" so the
// view does not turn between frames.
struct EditFrame {
  Workbench wb;
  EditFrame() {
    SizeView(wb, 96, 64);
    wb.pictures = StartUpPictures().pictures;
    wb.lights = StartUpPictures().lights;
    wb.bezier = StartUpPictures().bezier;
    std::copy(std::begin(kHandleDefaults400), std::end(kHandleDefaults400), wb.layout.handleDefaults);
    // An edit is the distance of a handle from its default, so equal arrays mean no edit. Tests
    // then add to single positions to make one.
    std::copy(std::begin(kHandleDefaults400), std::end(kHandleDefaults400), wb.layout.handlePositions);
    SetOctahedron(wb.mesh);
  }
  // The vertices are copied out after drawing, so a result stays comparable after later frames
  // have overwritten the view vertices.
  std::vector<Vec3> Frame() {
    RenderFrame(FrameStateOf(wb));
    return {wb.mesh.viewVertices.begin(), wb.mesh.viewVertices.begin() + wb.mesh.vertexCount};
  }
  // Depth is 0 here because view depths are measured from the object's centre; x and y are in view
  // pixels.
  Vec3 Centre() const { return {float(wb.layout.viewCentreX), float(wb.layout.viewCentreY), 0}; }
};

// A failed size check leaves only this helper, and the calling test goes on. With tolerance 0 the
// values must be equal, and a NaN on either side fails too.
void ExpectSame(const std::vector<Vec3>& a, const std::vector<Vec3>& b, float tolerance = 1e-3f) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i].x, b[i].x, tolerance) << "vertex " << i;
    EXPECT_NEAR(a[i].y, b[i].y, tolerance) << "vertex " << i;
    EXPECT_NEAR(a[i].z, b[i].z, tolerance) << "vertex " << i;
  }
}

struct RestCase {
  uint8_t part, deformation;
};

TEST(PartEdit, ControlsAtRestLeaveTheViewAsItWas) {
  EditFrame reference;
  const std::vector<Vec3> plain = reference.Frame();
  // Whole object, chunk without a selection, an empty area, an unfinished sketch, and the
  // whole-object deformations with their lattice at rest.
  for (const RestCase c : {RestCase{3, 0}, RestCase{2, 0}, RestCase{4, 0}, RestCase{5, 0},
                           RestCase{0, 1}, RestCase{0, 2}, RestCase{3, 1}}) {
    EditFrame f;
    f.wb.menu[ItemChoosePartToEdit] = c.part;
    f.wb.menu[ItemChooseDeformation] = c.deformation;
    f.wb.menu[ItemFactorTolerance] = 3;
    for (float& a : f.wb.layout.areaRect) a = 20;  // zero-size area
    SCOPED_TRACE(testing::Message() << "part " << int(c.part) << " deformation " << int(c.deformation));
    ExpectSame(f.Frame(), plain, 2e-3f);
  }
}

TEST(PartEdit, ScaleHandleGrowsTheWholeObjectAroundItsCentre) {
  EditFrame reference;
  const std::vector<Vec3> plain = reference.Frame();
  EditFrame f;
  f.wb.menu[ItemChoosePartToEdit] = 3;
  // Moving this handle word by 20 scales x and y by 1.1 but depth by 1.2: a vertex 30 pixels right
  // of the centre lands at 33, while a depth of 30 becomes 36.
  f.wb.layout.handlePositions[4] += 20;
  const std::vector<Vec3> grown = f.Frame();
  const Vec3 c = f.Centre();
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_NEAR(grown[i].x - c.x, (plain[i].x - c.x) * 1.1f, 1e-3f) << i;
    EXPECT_NEAR(grown[i].y - c.y, (plain[i].y - c.y) * 1.1f, 1e-3f) << i;
    EXPECT_NEAR(grown[i].z, plain[i].z * 1.2f, 1e-3f) << i;
  }
}

TEST(PartEdit, AJoinedPartIsShiftedTwoPixelsPerHandlePixel) {
  EditFrame reference;
  const std::vector<Vec3> plain = reference.Frame();
  EditFrame f;
  f.wb.joinedPart = {2, 0};  // the last two vertices
  f.wb.layout.handlePositions[0] += 5;
  f.wb.layout.handlePositions[1] -= 3;
  const std::vector<Vec3> shifted = f.Frame();
  // Vertices outside the joined part must keep exactly the same x, so this compares without a
  // tolerance.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(shifted[i].x, plain[i].x);
  for (size_t i = 4; i < 6; ++i) {
    EXPECT_FLOAT_EQ(shifted[i].x, plain[i].x + 10);
    EXPECT_FLOAT_EQ(shifted[i].y, plain[i].y - 6);
  }
}

TEST(PartEdit, TwistByZeroHeightIsAQuarterTurnAndSubmitKeepsItWithTheCounts) {
  EditFrame f;
  f.wb.menu[ItemChooseDeformation] = 4;  // twist, whole object
  const std::vector<Vec3> twisted = f.Frame();
  const Vec3 c = f.Centre();
  const float zoom = f.wb.viewState.zoom;
  // Vertex 0 at (zoom, 0, 0) from the centre, at height 0: turned a quarter about y.
  EXPECT_NEAR(twisted[0].x - c.x, 0, 1e-3f);
  // Only the size of the depth is checked, so the test accepts a quarter turn in either direction.
  EXPECT_NEAR(std::fabs(twisted[0].z), zoom, 1e-3f);
  const int32_t vertices = f.wb.mesh.vertexCount, faces = f.wb.mesh.faceCount;
  f.wb.commandSettings.submitDeformation = true;
  f.Frame();
  EXPECT_FALSE(f.wb.commandSettings.submitDeformation);
  // The stored vertices are in mesh units, where the radius is 1, not in pixels as in the frame
  // above. The x of 1 has turned into a depth of 1 or -1.
  EXPECT_NEAR(std::fabs(f.wb.mesh.vertices[0].z), 1, 1e-4f) << "the twist is now in the vertices";
  recomputeMesh(f.wb.mesh, kTagFirs);
  EXPECT_EQ(f.wb.mesh.vertexCount, vertices);
  EXPECT_EQ(f.wb.mesh.faceCount, faces);
}

TEST(PartEdit, FaceDragMovesItsCornersAndTheReleaseStoresThem) {
  EditFrame reference;
  const std::vector<Vec3> plain = reference.Frame();
  EditFrame f;
  f.wb.menu[ItemEditMesh] = 2;  // face
  f.wb.interaction.selectedElement = 0;  // face 0 = vertices 0, 4, 2
  f.wb.interaction.editDragCurrent[0] = 10;
  const std::vector<Vec3> dragged = f.Frame();
  for (int v : {0, 4, 2}) EXPECT_FLOAT_EQ(dragged[size_t(v)].x, plain[size_t(v)].x + 10) << v;
  EXPECT_FLOAT_EQ(dragged[1].x, plain[1].x);
  // The submitting frame stores the drag and drops the selection. The frame after it has no
  // selected face to shift, so matching the dragged picture proves that the offset is in the mesh.
  f.wb.interaction.submitEdit = true;
  f.Frame();
  EXPECT_EQ(f.wb.interaction.selectedElement, -1);
  const std::vector<Vec3> after = f.Frame();  // no drag any more: the stored vertices show it
  ExpectSame(after, dragged);
}

TEST(PartEdit, AChunkClickOutsideEditMeshSubmitsNothing) {
  EditFrame f;
  const std::vector<Vec3> before(f.wb.mesh.vertices.begin(), f.wb.mesh.vertices.begin() + 6);
  f.wb.interaction.selectedElement = 1;  // as a click on chunk 0 leaves it
  f.wb.interaction.editDragCurrent[0] = 25;
  // The edit-mesh entry is left unset, so nothing may be stored, yet the request must still be
  // cleared. Left raised, it could store the drag in a later frame with editing switched on.
  f.wb.interaction.submitEdit = true;
  f.Frame();
  EXPECT_FALSE(f.wb.interaction.submitEdit);
  ExpectSame({f.wb.mesh.vertices.begin(), f.wb.mesh.vertices.begin() + 6}, before, 0);
}

TEST(PartEdit, ASubmitThatWouldGiveHugeCoordinatesLeavesTheObject) {
  EditFrame f;
  // Two vertices a hair apart: the sticked spread around the picked one throws the other far.
  f.wb.mesh.vertices[1] = {1.0f + 1e-6f, 0, 0};
  f.wb.menu[ItemEditMesh] = 1;
  f.wb.menu[ItemStickedEdit] = 1;
  f.wb.interaction.selectedElement = 1;  // vertex 0
  f.wb.interaction.editDragCurrent[0] = 30;
  f.wb.interaction.submitEdit = true;
  // Taken after vertex 1 was moved next to vertex 0, so the comparison expects that close pair to
  // survive and not the original octahedron.
  const std::vector<Vec3> before(f.wb.mesh.vertices.begin(), f.wb.mesh.vertices.begin() + 6);
  f.Frame();
  ExpectSame({f.wb.mesh.vertices.begin(), f.wb.mesh.vertices.begin() + 6}, before, 0);
  EXPECT_EQ(f.wb.interaction.selectedElement, -1) << "the refused edit is dropped";
}

// Edits that select nothing or push the object out of all measure: every frame still draws,
// and "submit deformation" either leaves the object exactly as it was or writes finite
// coordinates of sane size.
struct BadEdit {
  const char* what;
  // A plain function pointer, so the cases can only use lambdas without captures; what they change
  // has to come through the workbench argument.
  void (*set)(Workbench&);
  bool unchanged;  // false: the submission may apply, but only sane coordinates
};

TEST(PartEdit, BadEditsKeepTheObjectValidAndDrawable) {
  const BadEdit cases[] = {
      {"chunk part with no chunk picked",
       [](Workbench& wb) {
         wb.menu[ItemChoosePartToEdit] = 2;
         wb.layout.handlePositions[0] += 40;
       },
       true},
      {"sketched part before any sketch",
       [](Workbench& wb) {
         wb.menu[ItemChoosePartToEdit] = 5;
         wb.layout.handlePositions[4] += 40;
       },
       true},
      {"patch corner dragged to NaN",
       [](Workbench& wb) {
         wb.menu[ItemChooseDeformation] = 1;
         // Comparisons with NaN are false, so a check such as "larger than the limit" alone would
         // let this point through.
         wb.bezier.points[kLatticeFirstPoint] = {std::nanf(""), 0, 0};
       },
       true},
      {"volume corner thrown far away",
       [](Workbench& wb) {
         wb.menu[ItemChooseDeformation] = 2;
         wb.menu[ItemFactorTolerance] = 3;
         // These values are finite, but their squares overflow a float to infinity, so a length
         // computed from them is no longer usable.
         wb.bezier.points[kLatticeFirstPoint + 5] = {1e30f, -1e30f, 1e30f};
       },
       true},
      {"every handle at the far ends of its range",
       [](Workbench& wb) {
         wb.menu[ItemChoosePartToEdit] = 3;
         // Even words go to the top and odd words to the bottom of the signed 16-bit range.
         for (int k = 0; k < kHandleWords; ++k) wb.layout.handlePositions[k] = k % 2 ? -32768 : 32767;
       },
       false},
  };
  for (const BadEdit& c : cases) {
    SCOPED_TRACE(c.what);
    EditFrame f;
    const std::vector<Vec3> before(f.wb.mesh.vertices.begin(), f.wb.mesh.vertices.begin() + 6);
    c.set(f.wb);
    // The first frame shows the bad edit without storing it, the second submits it, and the one at
    // the end of the loop draws whatever the mesh then holds.
    f.Frame();
    f.wb.commandSettings.submitDeformation = true;
    f.Frame();
    EXPECT_FALSE(f.wb.commandSettings.submitDeformation);
    const std::vector<Vec3> after(f.wb.mesh.vertices.begin(), f.wb.mesh.vertices.begin() + 6);
    if (c.unchanged) ExpectSame(after, before, 0);
    for (const Vec3& v : after)
      EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::fabs(v.x) < 1e6f &&
                  std::fabs(v.y) < 1e6f && std::fabs(v.z) < 1e6f);
    f.Frame();
  }
}

TEST(PartEdit, ADraggedPatchCornerIsLiveAndStoredOnRelease) {
  EditFrame reference;
  const std::vector<Vec3> plain = reference.Frame();
  EditFrame f;
  f.wb.menu[ItemChooseDeformation] = 1;  // patch over the whole object
  // The control points' screen positions and the view size read further down come from a drawn
  // frame, so one is needed before the pick.
  f.Frame();
  ASSERT_EQ(f.wb.editControls.latticeScreen.size(), size_t(kLatticePointCount));
  InteractionState& in = f.wb.interaction;
  in.controlPointPicked = true, in.leftDragActive = true;
  in.pickedControlPoint = 0;
  in.leftDragCurrent[0] = 30;
  const std::vector<Vec3> live = f.Frame();
  float moved = 0;
  for (size_t i = 0; i < plain.size(); ++i) moved += std::fabs(live[i].x - plain[i].x);
  EXPECT_GT(moved, 1.0f) << "the surface follows the dragged corner in the same frame";
  // Read after the live frame: the drag has moved only the picture so far, and the stored point
  // still has its old place.
  const Vec3 before = f.wb.bezier.points[kLatticeFirstPoint];
  // Pixels per lattice unit, used to turn the drag into lattice coordinates: at a size of 60, 30
  // pixels would be 0.5.
  const float h = f.wb.editControls.lastSize;
  // The release stores the point where it was dropped.
  const Vec3 stored = before + Vec3{30 / h, 0, 0};
  // The drag has to end before the next frame, or its 30 pixels would be added again to the point
  // that already contains them.
  in.leftDragActive = false, in.controlPointPicked = false;
  f.wb.bezier.points[kLatticeFirstPoint] = stored;
  ExpectSame(f.Frame(), live);
}

}  // namespace
