// "crop front": cutting the object down to what the viewer can see.
#pragma once

#include <cstdint>

#include "mesh/mesh.h"

// Keeps the faces seen in at least one of 27 renders from directions within about 0.37 radian
// of the current view (byte angles -17, -1 and 15 for yaw, pitch and roll). `viewPositions`
// holds one view position per vertex; a centred, unit-box copy of them is rendered, so the
// view's zoom and placement do not matter. Kept faces stay in their order. Returns the number
// of faces removed; when no face was seen, or every face was, nothing changes. The caller
// removes unused vertices and recomputes.
int32_t cropFront(Mesh& mesh, const Vec3* viewPositions);
