/*
 * Checks the path a mesh takes from model space to the screen, together with the view state that
 * steers it. Byte angles and zoom in ViewState are turned into a plain and a zoom-scaled rotation
 * matrix, which the vertex and normal passes then read, so the matrices must be rebuilt after an
 * angle or the zoom changes. The passes write separate view arrays in the mesh, and placing on
 * screen is a later step over the transformed vertices. Sliced versions of these passes are held
 * to bit-for-bit agreement with the separate ones. The remaining tests cover stepping the zoom and
 * advancing the angles from menu settings.
 */
#include "render/view_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "menu/frame_settings.h"

TEST(ViewTransform, IdentityAnglesPlaceVertexAboutViewCentre) {
  Workbench wb;
  SetMesh(wb.mesh, {{1.0f, 0.5f, -1.0f}}, {});
  wb.viewState.zoom = 300;
  wb.layout.viewCentreX = 400;
  wb.layout.viewCentreY = 300;
  BuildViewRotation(wb.viewState);
  TransformVertices(wb.mesh, wb.viewState, false);
  PlaceOnScreen(wb.mesh, wb.layout.viewCentreX, wb.layout.viewCentreY);
  // With no rotation, x is 1.0 * 300 + 400 = 700 and y is 0.5 * 300 + 300 = 450. Depth is scaled
  // by the zoom too but gets no centre offset, hence -300.
  EXPECT_FLOAT_EQ(wb.mesh.viewVertices[0].x, 700);
  EXPECT_FLOAT_EQ(wb.mesh.viewVertices[0].y, 450);
  EXPECT_FLOAT_EQ(wb.mesh.viewVertices[0].z, -300);
}

TEST(ViewTransform, RotationFollowsTheByteAngles) {
  // 127 units are half a turn: a yaw of 127 turns x into -x about z, a pitch of 127 about y,
  // and 254 is a whole turn again.
  ViewState v;
  // Zoom has to be set before the build, since it is baked into scaledViewRotation while
  // viewRotation stays unscaled.
  v.zoom = 2;
  v.angleZ = 127;
  BuildViewRotation(v);
  EXPECT_NEAR(v.viewRotation[0], -1, 1e-6);
  EXPECT_NEAR(v.viewRotation[4], -1, 1e-6);
  EXPECT_NEAR(v.viewRotation[8], 1, 1e-6);
  EXPECT_NEAR(v.scaledViewRotation[0], -2, 1e-5);
  v.angleZ = 0;
  v.angleY = 254;
  BuildViewRotation(v);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(v.viewRotation[i], (i % 4 == 0) ? 1 : 0, 1e-5) << i;
  // A quarter turn of pitch (63.5 units is not whole; use the rows' sin/cos instead).
  v.angleY = 10;
  BuildViewRotation(v);
  // Ten units are about 0.2474 radians, so element 2 is near -0.2449 and element 8 near 0.9696.
  // The sign of element 2 fixes the direction of the turn, which the half and whole turns above
  // cannot show.
  const double theta = 10 * 3.14159265358979 / 127;
  EXPECT_NEAR(v.viewRotation[2], -std::sin(theta), 1e-6);
  EXPECT_NEAR(v.viewRotation[8], std::cos(theta), 1e-6);
}

TEST(ViewTransform, NormalsTurnUnscaledAndSplineObjectsOnlyScale) {
  Workbench wb;
  SetMesh(wb.mesh, {{1, 2, 3}}, {{0, 0, 0}});
  wb.mesh.vertexNormals[0] = {1, 0, 0};
  wb.mesh.faceNormals[0] = {0, 1, 0};
  wb.viewState.zoom = 10;
  wb.viewState.angleZ = 127;
  BuildViewRotation(wb.viewState);
  RotateNormals(wb.mesh, wb.viewState);
  EXPECT_NEAR(wb.mesh.viewVertexNormals[0].x, -1, 1e-6);
  EXPECT_NEAR(wb.mesh.viewFaceNormals[0].y, -1, 1e-6);
  // The last argument skips the rotation: the half turn still in the view state would give (-10,
  // -20, 30), but only the zoom of 10 is applied.
  TransformVertices(wb.mesh, wb.viewState, true);
  EXPECT_FLOAT_EQ(wb.mesh.viewVertices[0].x, 10);
  EXPECT_FLOAT_EQ(wb.mesh.viewVertices[0].y, 20);
  EXPECT_FLOAT_EQ(wb.mesh.viewVertices[0].z, 30);
}

TEST(ViewTransform, SlicesPlacedWhileTurningGiveTheBitsOfTheSeparatePasses) {
  // Awkward coordinates (signed zeros, halves, huge, NaN) on 11 vertices and 13 faces, cut into
  // one, two and three slices; placed in the turning pass or not, turned or only scaled.
  const float awkward[] = {0.0f, -0.0f, 0.5f, -1.5f, 1e-40f, 3e37f, NAN, 0.1f, -760.0f, 2.25f};
  std::vector<Vec3> vertices, normals;
  // The strides 3 and 7 share no factor with 10, so each coordinate meets all ten values in
  // differing combinations. At zoom 504 the 3e37 entry overflows a float, so infinities are
  // compared as well.
  for (size_t i = 0; i < 11; ++i)
    vertices.push_back({awkward[i % 10], awkward[(i * 3 + 1) % 10], awkward[(i * 7 + 2) % 10]});
  for (size_t i = 0; i < 13; ++i)
    normals.push_back({awkward[(i * 3 + 5) % 10], awkward[i % 10], awkward[(i + 4) % 10]});
  // Bytes are compared because NaN never equals itself and 0.0 equals -0.0, so a comparison of
  // values would reject matching NaNs and miss a lost sign.
  auto sameBits = [](const MeshArray<Vec3>& a, const MeshArray<Vec3>& b, size_t n) {
    return std::memcmp(a.data(), b.data(), n * sizeof(Vec3)) == 0;
  };
  ViewState view;
  view.zoom = 504.0f;
  view.angleY = 30;
  view.angleX = 20;
  BuildViewRotation(view);
  for (bool onlyScale : {false, true})
    for (bool place : {false, true})
      for (uint32_t parts : {1u, 2u, 3u}) {
        Mesh want, got;
        for (Mesh* m : {&want, &got}) {
          SetMesh(*m, vertices, std::vector<Face>(13, Face{0, 1, 2}));
          // Normals go in after SetMesh, which gives the mesh its vertices and faces. Faces take
          // the list in reverse, so a mix-up of the two normal arrays would show.
          for (size_t i = 0; i < 11; ++i) m->vertexNormals[i] = normals[i];
          for (size_t i = 0; i < 13; ++i) m->faceNormals[i] = normals[12 - i];
        }
        RotateNormals(want, view);
        TransformVertices(want, view, onlyScale);
        if (place) PlaceOnScreen(want, 760, 504);
        VertexPlacement placement;
        placement.onlyScale = onlyScale;
        placement.place = place;
        placement.centreX = 760;
        placement.centreY = 504;
        // Neither 11 nor 13 divides evenly by 2 or 3, so the slices are unequal, and a skipped or
        // doubly placed element at a boundary would break the match.
        for (uint32_t part = 0; part < parts; ++part) {
          RotateNormalsSlice(got, view, part, parts);
          TransformVerticesSlice(got, view, placement, part, parts);
        }
        const std::string at = "only scale " + std::to_string(onlyScale) + ", place " +
                               std::to_string(place) + ", parts " + std::to_string(parts);
        EXPECT_TRUE(sameBits(got.viewVertices, want.viewVertices, 11)) << at;
        EXPECT_TRUE(sameBits(got.viewVertexNormals, want.viewVertexNormals, 11)) << at;
        EXPECT_TRUE(sameBits(got.viewFaceNormals, want.viewFaceNormals, 13)) << at;
      }
}

// The test is on the sign bit, not on z < 0: -0.0 counts as front-facing while 0.0 does not. The
// turned normals are written directly, so no rotation is needed first.
TEST(ViewTransform, FrontFacingIsTheSignBitOfTheTurnedNormal) {
  Mesh m;
  SetMesh(m, {{0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  m.viewFaceNormals[0].z = -0.5f;
  m.viewFaceNormals[1].z = -0.0f;
  m.viewFaceNormals[2].z = 0.0f;
  m.viewFaceNormals[3].z = 0.5f;
  EXPECT_TRUE(IsFrontFacing(m, 0));
  EXPECT_TRUE(IsFrontFacing(m, 1));
  EXPECT_FALSE(IsFrontFacing(m, 2));
  EXPECT_FALSE(IsFrontFacing(m, 3));
}

TEST(ViewTransform, ZoomStepsMultiply) {
  ViewState v;
  v.zoom = 300;
  ZoomIn(v);
  ZoomIn(v);
  ZoomIn(v);
  // Each step in multiplies by 1.2: 300 * 1.2 * 1.2 * 1.2 = 518.4. A step out multiplies by 0.8,
  // so in and out do not cancel.
  EXPECT_NEAR(v.zoom, 518.4f, 1e-3);
  v.zoom = 300;
  ZoomIn(v);
  ZoomOut(v);
  EXPECT_NEAR(v.zoom, 288.0f, 1e-3);  // 0.96 of the old value, not the old value
}

TEST(ViewTransform, AdvanceViewAnglesByAxleRunAndEdit) {
  struct Case {
    uint8_t axle, run, edit;
    uint32_t dy, dz, dx;  // expected advance of angleY, angleZ, angleX
  };
  const Case cases[] = {
      {0, 1, 0, 1, 0, 0}, {1, 1, 0, 0, 1, 0}, {2, 1, 0, 0, 0, 1},
      {2, 0, 0, 0, 0, 0},  // "stop"
      {0, 1, 2, 0, 0, 0},  // "edit mesh" on freezes even while "run" shows
  };
  for (const Case& c : cases) {
    ViewState v;
    // Distinct starting values make an advance of the wrong angle visible, and the two angles not
    // selected must keep theirs.
    v.angleY = 5, v.angleZ = 6, v.angleX = 7;
    MenuStates menu = InitialMenuStates();
    menu[ItemRotaryAxle] = c.axle;
    menu[ItemRunStop] = c.run;
    menu[ItemEditMesh] = c.edit;
    AdvanceViewAngles(v, ViewTurnSettingsOf(menu));
    EXPECT_EQ(v.angleY, 5 + c.dy);
    EXPECT_EQ(v.angleZ, 6 + c.dz);
    EXPECT_EQ(v.angleX, 7 + c.dx);
  }
}

TEST(ViewTransform, CountersWrapAfter255) {
  ViewState v;
  MenuStates menu = InitialMenuStates();
  menu[ItemRotaryAxle] = 2;
  // Run and edit keep their initial menu states here, so the test also relies on the view turning
  // by default. The 256th step takes the counter from 255 back to 0.
  for (int i = 0; i < 255; ++i) AdvanceViewAngles(v, ViewTurnSettingsOf(menu));
  EXPECT_EQ(v.angleX, 255u);
  AdvanceViewAngles(v, ViewTurnSettingsOf(menu));
  EXPECT_EQ(v.angleX, 0u);
  EXPECT_EQ(v.angleY, 0u);
  EXPECT_EQ(v.angleZ, 0u);
}

TEST(ViewTransform, CustomAxleFollowsTheDragLowByte) {
  ViewState v;
  v.angleX = 9;
  v.rotationDrag[0] = 300;
  v.rotationDrag[1] = 10;
  MenuStates menu = InitialMenuStates();
  menu[ItemRotaryAxle] = 3;
  AdvanceViewAngles(v, ViewTurnSettingsOf(menu));
  AdvanceViewAngles(v, ViewTurnSettingsOf(menu));
  // The drag is assigned rather than added: two calls still give 300 - 256 = 44. Horizontal drag
  // sets angleZ, the second component sets angleY, and angleX keeps its 9.
  EXPECT_EQ(v.angleZ, 44u);
  EXPECT_EQ(v.angleY, 10u);
  EXPECT_EQ(v.angleX, 9u);
  v.rotationDrag[0] = -1;  // a drag to the left wraps within the byte
  AdvanceViewAngles(v, ViewTurnSettingsOf(menu));
  EXPECT_EQ(v.angleZ, 255u);
}
