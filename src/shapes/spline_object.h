// The spline objects of "pipe / solid with wall": a cubic curve through control points that the
// user drags on the screen, swept into a tube ("pipe") or turned about an axis ("wall").
#pragma once

#include <cstdint>

#include "mesh/mesh.h"
#include "mesh/vector_math.h"
#include "shapes/curves.h"

// What the spline editor reads each frame: the view (rotation scaled by zoom, centre), the
// menu's curve settings and a control point being dragged.
struct SplineSettings {
  Mat3 scaledViewRotation{};
  float centreX = 0, centreY = 0;
  CurveType curveType = CurveType::Bezier;
  int samplesPerSegment = 8;  // 4 x ("1 factor - displacement" + 2)
  float radius = 6;           // 6 x "2 factor - tolerance", in view pixels
  bool wall = false;
  int32_t dragElement = -1;   // control list element being dragged, -1 none
  float dragX = 0, dragY = 0;
};

// The settings of the curve items: samples per segment from the "1 factor - displacement"
// state, tube radius from the "2 factor - tolerance" state.
int SplineSamplesPerSegment(int displacementState);
float SplineRadius(int toleranceState);

// "spline segments count": segments = 2 << state, the used list length 3 x segments + 4, and a
// closed ring of that many points on the unit circle from element 1 on (element 0 and dragged
// points before the ring are left alone).
void ApplySplineSegments(SplineState& spline, int segmentsState);

// The editor step of every frame: the screen copy of the used control list (with the dragged
// point moved), the curve of that copy sampled into the curve buffer with one segment more
// than the object sweeps, and the polygon line count (3 x segments, 2 more for the types that
// do not pass through their points). Returns the number of samples written.
int UpdateSplineEditor(SplineState& spline, const SplineSettings& settings);

// Sweeps the sampled curve into the mesh (9 sides; rings = segments x n for Bezier, three
// times that otherwise) as a pipe or a wall and recomputes it ("firs"), which also centres and
// scales it. The mesh gets fresh arrays.
void BuildSplineObject(Mesh& mesh, SplineState& spline, const SplineSettings& settings,
                       const MeshHooks& hooks);

// Release of a dragged spline point: control list element `element` takes the model position
// of its dragged screen point through the inverse of the view rotation. Elements outside the
// used list are ignored.
void WriteBackSplinePoint(SplineState& spline, int32_t element, const SplineSettings& settings,
                          float zoom);
