// Reading an object file image into the mesh: the whole object, or a part joined to it.
#pragma once

#include <string>

#include "files/object_images.h"
#include "files/readers.h"
#include "mesh/mesh.h"

struct LoadResult {
  ObjectKind kind = ObjectKind::None;  // the kind recognised in the image, if one was parsed
  bool fileUsed = false;               // the object (or joined part) came from the file
  std::string failure;                 // why the file was not used, in the user's words
  bool refused = false;                // a broken file of an everyday format: nothing changed
};

// Reads the object in `image` (its counts in `checked` when the count pass has run already).
// Mode 'm' adds it after the current vertices and faces as a new part, scaled into the unit
// box on its own, and sets `joinedPart` to it; the derived arrays are allocated again whatever
// happened. Any other mode replaces the object. A file that cannot be recognised, counted or
// loaded, or whose faces all repeat an index, is not used (fileUsed false, with the reason);
// a join that is not used leaves the vertices and faces as they were, a replace leaves an
// object for the caller to replace.
LoadResult ReadObjectImage(Mesh& mesh, JoinedPart& joinedPart, FileImage image, char mode,
                           const ObjectCounts* checked);
