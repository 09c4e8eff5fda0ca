// The live edit transforms of view positions: the part transform of the square editor's
// handles, the four deformations (patch, volume, spline, twist) and the drag of a picked
// element. They work on view positions only; the stored vertices change when an edit is
// submitted.
#pragma once

#include <cstdint>

#include "mesh/mesh.h"
#include "mesh/vector_math.h"
#include "shapes/bezier_objects.h"
#include "shapes/curves.h"
#include "shapes/square_editor.h"

constexpr int kHandleWordCount = 17;

enum class DeformKind : uint8_t { Off = 0, Patch = 1, Volume = 2, Spline = 3, Twist = 4 };

// Scale, turn and shift the square editor's handles ask for, from handle words and defaults.
struct EditTransform {
  Vec3 scale{1, 1, 1};
  Mat3 rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
  Vec3 shift{};
};
EditTransform EditTransformOfHandles(const int16_t* words, const int16_t* defaults);

// What a deformation reads besides the points.
struct DeformSettings {
  DeformKind kind = DeformKind::Off;
  const Vec3* lattice = nullptr;      // 56 edited lattice points (model units)
  const Vec3* latticeRest = nullptr;  // their rest copy
  const uint16_t* boxPatches = nullptr;  // 16 indices per box patch, patches 0 to 3 used
  Mat3 viewRotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
  int volumeFactor = 0;  // state of "2 factor - tolerance"
  int twistTurns = 1;    // state of "1 factor - displacement" + 1
  const Vec3* cageLive = nullptr;  // spline cage, live and rest (4 points each)
  const Vec3* cageRest = nullptr;
  HermiteParameters hermite;
};

// Deforms `count` points around offset O with half-extent h (the size that maps the set onto
// the lattice's unit range). Off, a missing lattice or cage, or h = 0 change nothing.
void Deform(Vec3* points, int count, Vec3 offset, float h, const DeformSettings& settings);

// The part transform of a set already centred on its box centre `centre` (and deformed):
// turned by the handles' rotation, lifted by the profile curve (80 points, y read at 0 to 70
// by x), scaled, and moved back by `centre`.
void ShapePart(Vec3* points, int count, float zoom, const EditTransform& edit,
               const Vec3* profile, Vec3 centre);

// Drag of a picked element's vertices by D; with `sticked` every position then moves by
// D / (0.2 |v - p0|^2), p0 the first moved vertex's position before the move.
void DragVertices(Vec3* positions, int positionCount, const int32_t* moved, int movedCount,
                  Vec3 drag, bool sticked);
