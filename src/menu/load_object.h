// Object loading: makes the current object of the workbench from the last object file image
// or one of the built-in objects.
#pragma once

#include <functional>

#include "files/load_object.h"
#include "files/object_images.h"
#include "mesh/mesh.h"

struct Workbench;

// What the other subsystems do around a load. Any of them may be empty.
struct ObjectLoadHooks {
  MeshHooks mesh;                        // progress texts and texture coordinates of the recompute
  std::function<void()> resetEditState;  // clears the mouse-editing selection
  std::function<void()> redraw;          // statistics strip and menu panel
  std::function<void()> rebuildShadows;  // shadow maps; called only while "show RP shadows" is on
};

// Makes the current object. A new image that the open-file dialog left in the workbench's file
// images is taken over as the object file image first. Mode 'm' joins the file's object to the
// current one as a new part (JoinedPart); any other mode replaces the object. With "set current
// object" on "heart" or "tetrahedron" that object is built and no file is parsed. A file that
// cannot be recognised, counted or loaded, or whose faces all repeat an index, gives the
// built-in heart when replacing; a join that brings no triangle leaves the current object and
// its joined part as they were. Ends with the recompute ("firs"). A broken file of an everyday
// format (OBJ, STL, OFF, ASCII PLY) is refused before anything changes: the object and the
// image it came from stay, and the result says why (refused).
LoadResult LoadObject(Workbench& workbench, char mode, const ObjectLoadHooks& hooks = {});

// Keys N ("open new", mode 'n') and M ("open - join", mode 'm') after their dialog: a chosen
// file's image (null when the dialog was cancelled, which reloads or joins the last image
// again) becomes the object file image and is loaded; N also clears the joined part.
LoadResult OpenObjectImage(Workbench& workbench, ImageBlock chosen, char mode,
                           const ObjectLoadHooks& hooks = {});
