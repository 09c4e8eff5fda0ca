// The undo and redo history of the object: copies of the vertex and face arrays (never of the
// derived arrays, which a restore computes again) with the name of the change that left them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "files/object_images.h"
#include "mesh/mesh.h"

// What the object is made of: counts, vertices, faces and the joined part.
struct ObjectState {
  int32_t vertexCount = 0;
  int32_t faceCount = 0;
  MeshArray<Vec3> vertices;  // at least vertexCount entries (plus spare room)
  MeshArray<Face> faces;     // at least faceCount entries (plus spare room)
  JoinedPart joinedPart;

  size_t bytes() const { return vertices.size() * sizeof(Vec3) + faces.size() * sizeof(Face); }
};

// One step: the object as it was on the other side of the change called `label`.
struct UndoStep {
  std::string label;  // "merge vertices", "open new", ...
  ObjectState state;
};

struct UndoHistory {
  std::deque<UndoStep> undo;  // newest last; each holds the object before its change
  std::deque<UndoStep> redo;  // newest last; each holds the object after its change
  size_t byteLimit = size_t(1) << 30;  // both lists together; the oldest steps go first
  size_t stepLimit = 32;               // undo steps kept
  // A change in progress: nesting depth (a command that starts another records once), whether
  // the object before it was taken, and that object.
  int depth = 0;
  bool taking = false;
  ObjectState before;
  // Whether a generated object was shown when the last change ended. A mode item has its new
  // value before its command runs, so this tells whether the object before it was a real one.
  bool generated = false;
  // The object before a generated one was shown, under the name of the item that showed it.
  // When the mode is left and the object is no longer that one, this becomes the undo step.
  bool haveModeStep = false;
  UndoStep modeStep;
};
