// The frame-by-frame effects of "shatter effect" and "morph". Both count frames with one
// shared counter; a shatter start sets it back to 0, the morph never does.
#pragma once

#include <cstdint>

#include "mesh/mesh.h"

struct AnimationState {
  int32_t frameCounter = 0;
};

// "shatter effect" on: every face gets its own three vertices (copies of its corners, face i
// becomes (3i, 3i + 1, 3i + 2)) and the frame counter restarts. The caller rebuilds the
// derived arrays afterwards.
void StartShatter(Mesh& mesh, AnimationState& animation);

// One shatter frame (counter n after its increment): each face flies n pixels along its view
// normal, falls 0.000028 n^3 pixels and spins 0.04 n radians about an axis in its plane that
// stays fixed for the face. Writes the view positions and view vertex normals only; the face's
// corners start from their model positions times zoom, placed at the view centre.
void StepShatter(Mesh& mesh, AnimationState& animation, float zoom, float centreX, float centreY);

// One morph frame (counter n after its increment): corners c, b and a of every face, in face
// order, move 0.00004 n of the way toward the tetrahedron's vertices (-1, -1, 1), (1, -1, 1) and
// (0, 1, 0). Moves the model vertices.
void StepMorph(Mesh& mesh, AnimationState& animation);
