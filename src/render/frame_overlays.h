// The frame's overlay steps: which overlays the menu switches on, in which order, and from
// which arrays they are drawn. The drawing itself is in overlays.h.
#pragma once

#include <cstdint>
#include <span>

#include "render/overlays.h"
#include "render/frame_state.h"

// Control nets of this frame: the screen copies of the control points, 16 point numbers per
// net, and how many of the points carry pick markers.
struct FrameControlNets {
  std::span<const Vec3> points;
  std::span<const uint16_t> netIndices;
  int32_t markerCount = 0;
};

// The spline's control polygon of this frame: its points on the screen and how many lines join
// them.
struct FrameSplinePolygon {
  std::span<const Vec3> points;
  int32_t lineCount = 0;
};

// Where the overlays find the data of the editing tools. Each returns nothing while its tool
// has no data for the frame:
//  - a Bezier object's nets (one per patch) and markers on all its control points while
//    "edit Bezier object" is on; the deformation lattice ("patch": the first net and 16
//    markers; "volume": four nets and 48 markers) once the deformations keep a screen copy;
//  - the spline's control polygon while the spline item is on;
//  - the samples of the current wave while "draw wave" is on.
FrameControlNets ControlNetsOfFrame(const FrameState& frame);
FrameSplinePolygon SplinePolygonOfFrame(const FrameState& frame);
std::span<const int16_t> CurrentWaveSamples(const FrameState& frame);

// The view picture and pick buffer as the overlays draw into them; null pixels when the
// buffers do not fit the layout.
OverlayTarget ViewOverlayTarget(const FrameState& frame);

// After the object is drawn: the normals, when "draw normal vectors" is not "off".
void DrawFrameNormals(const FrameState& frame);

// The overlays of the mesh, in order: the control nets with their markers (after clearing the
// pick buffer), the border edges ("draw valence edges"), the collided edges (when they exist
// and "mark intersected edges" is "on" or the chunk operation is "delete front faces in
// selected chunk"), the chunk markers ("show chunks") and the inside-vertex marks.
void DrawMeshOverlays(const FrameState& frame);

// The overlays drawn even without a mesh, in order: the sketched areas (for the sketched-area
// and protruding-parts values of "choose part to edit"), otherwise the selection mask when it
// exists; the octal tree ("show octal tree"); the spline polygon and its markers.
void DrawViewOverlays(const FrameState& frame);

// The frame step's "edit mesh" markers, drawn after the frame when "edit mesh" is not "off".
void DrawFrameEditMarkers(const FrameState& frame);

// The frame step's wave picture while "draw wave" is on (over the cleared view).
void DrawWavePicture(const FrameState& frame);

// The spline editor's picture while the spline item is "edit" (over the cleared view): the
// control polygon and its markers.
void DrawSplineEditorPicture(const FrameState& frame);
