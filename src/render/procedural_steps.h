// The frame's view of the procedural objects: the Bezier re-tessellation and the spline
// editor read the view, the menu's curve settings and the mouse drag through these.
#pragma once

#include "files/sound.h"
#include "shapes/bezier_objects.h"
#include "shapes/spline_object.h"
#include "render/frame_state.h"

// The view and the dragged control point of a Bezier object: the point picked by a press in
// this drag moves by the pointer's travel since the press (the pointer kept inside the view).
BezierView CurrentBezierView(const FrameState& frame);

// The spline editor's settings: the view from the angle counters and zoom, curve type, samples
// per segment, radius and sweep mode from the menu, the Hermite tension and bias from handle 5,
// the wall axis from handle 1 (stored into frame.spline), and the dragged marker.
SplineSettings CurrentSplineSettings(const FrameState& frame);

// The editor step of a frame while the spline item is on: screen copy and curve samples.
void SplineEditorStep(const FrameState& frame);

// The wave's tone from handle 1 and the view picture it is taken from.
WaveTone CurrentWaveTone(const Layout& layout);
WavePicture CurrentViewPicture(const Layout& layout, const ViewBuffers& view);
