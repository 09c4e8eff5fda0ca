// What the two visibility operations (inside faces, inside vertices) share: the sampled
// directions, their spread over worker threads, placing the vertices on the private raster and
// drawing the faces into it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "mesh/mesh.h"
#include "raster/span_types.h"
#include "raster/walk_depth_triangle.h"

// One sampled direction: the byte angles of rotationFromByteAngles.
struct ByteDirection {
  uint8_t yaw, pitch, roll;
};

// The four direction groups: group j turns roll through 64j, 64j + step, 64j + 2 step and, for
// each roll, pitch and then yaw through 0, step, ... up to 256 (roll outermost, yaw innermost).
// Angles wrap at 256. A direction that an earlier group, or the same group earlier, already
// holds is left out: it would draw the same picture again.
std::vector<std::vector<ByteDirection>> VisibilityDirectionGroups(int step);

// Runs work(group, slot) for each of the four groups on min(jobs, 4) threads; thread `slot`
// takes the groups slot, slot + threads, ..., so buffers indexed by slot are never shared.
// Returns the number of threads (slots) used.
int RunVisibilityGroups(int jobs, const std::function<void(int group, int slot)>& work);
int VisibilityThreads(int jobs);

// The counts the operations work with: the mesh's counts, cut to what its arrays hold.
int32_t VisibleVertexCount(const Mesh& mesh);
int32_t VisibleFaceCount(const Mesh& mesh);

// Places every vertex on a raster of `side` pixels for direction d: with `scaleRotation` the
// rotation is scaled by 0.49 side (490 for the usual 1000) before turning the vertices,
// otherwise the turned vertices are scaled; then half the side is added to x, y and z. x and y
// are rounded to pixels.
void ProjectForVisibility(const Mesh& mesh, ByteDirection d, bool scaleRotation, int side,
                          std::vector<DepthCorner>& out);

// Walks the faces that are in range and not deleted (all, or only those of `chunk` when it is
// not -1) with the given span into the target, each face's index as its value.
void DrawVisibilityFaces(const Mesh& mesh, const std::vector<DepthCorner>& corners,
                         const DepthSpanTarget& target, DepthSpanFn span, int32_t chunk);
