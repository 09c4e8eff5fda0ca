// The per-frame view transform: turning the object by the angle counters, scaling it by the
// zoom and placing it in the view. The projection is orthographic: x to the right, y downward,
// z the depth with smaller nearer. Everything here runs on the main thread before the drawing
// jobs start; the jobs only read its results.
#pragma once

#include <cmath>
#include <cstdint>

#include "mesh/mesh.h"
#include "render/view_state.h"

// Rebuilds view.viewRotation from the three angle counters (yaw = angleZ, pitch = angleY,
// roll = angleX; one unit = pi/127) and view.scaledViewRotation = viewRotation * zoom.
void BuildViewRotation(ViewState& view);

// Turns the face and vertex normals by viewRotation into viewFaceNormals and viewVertexNormals.
void RotateNormals(Mesh& mesh, const ViewState& view);

// viewVertices = vertices * scaledViewRotation. While a spline object is shown it is built
// already turned, so `onlyScale` multiplies the coordinates by the zoom alone.
void TransformVertices(Mesh& mesh, const ViewState& view, bool onlyScale);

// Slice `part` of `parts` equal slices of the faces and of the vertices: RotateNormals and
// TransformVertices for a job that shares the work with others (the slices are disjoint). With
// `place` the vertices are also placed on the screen in the same pass, with the bits
// PlaceOnScreen would give them afterwards.
struct VertexPlacement {
  bool onlyScale = false;
  bool place = false;
  int centreX = 0, centreY = 0;
};
// With `front` (one byte per face) the slice's faces are also marked as IsFrontFacing tells:
// 1 turned toward the viewer, 0 not.
void RotateNormalsSlice(Mesh& mesh, const ViewState& view, uint32_t part, uint32_t parts,
                        uint8_t* front = nullptr);
// The marks of RotateNormalsSlice with `front` alone, for a frame in which nothing reads the
// turned face normals but the culling test (viewFaceNormals keeps what it held).
void MarkFrontFacesSlice(const Mesh& mesh, const ViewState& view, uint32_t part, uint32_t parts,
                         uint8_t* front);
// The vertex normals' half of RotateNormalsSlice, for a frame in which nothing reads the turned
// face normals (viewFaceNormals keeps what it held).
void RotateVertexNormalsSlice(Mesh& mesh, const ViewState& view, uint32_t part, uint32_t parts);
void TransformVerticesSlice(Mesh& mesh, const ViewState& view, const VertexPlacement& placement,
                            uint32_t part, uint32_t parts);

// Adds the view centre (centreX, centreY) to x and y of every view vertex; z stays.
void PlaceOnScreen(Mesh& mesh, int centreX, int centreY);

// True when the sign bit of the turned face normal's z is set: z < 0, and also z = -0.0. The
// normals are those of the last frame that turned them: a frame that only culls marks the faces
// (FrameVertices::front) and leaves them as they were.
inline bool IsFrontFacing(const Mesh& mesh, int32_t face) {
  return std::signbit(mesh.viewFaceNormals[size_t(face)].z);
}

// What the rotation step reads of the menu.
struct ViewTurnSettings {
  bool followDrag = false;  // the spline item is on or "rotary axle" is "custom"
  bool turning = false;     // "run" is on and "edit mesh" is "off"
  uint8_t rotaryAxle = 0;   // 0 y, 1 z, 2 x, 3 custom
};

// The rotation step of the main loop, after the frame is drawn. With followDrag the counters
// follow the mouse drag; otherwise the chosen axis moves one unit while turning. Counters wrap
// modulo 256, so 255 -> 0 steps back by one unit once per turn (a full turn is 254 units).
void AdvanceViewAngles(ViewState& view, const ViewTurnSettings& turn);

// "zoom in" multiplies the zoom by 1.2, "zoom out" by 0.8; nothing else changes.
void ZoomIn(ViewState& view);
void ZoomOut(ViewState& view);
