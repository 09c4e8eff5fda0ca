// The operations of other parts of the program that menu commands and window input start.
// Kept in one place so each command reads as its sequence of steps.
#pragma once

#include <cstdint>

#include "menu/load_object.h"
#include "mesh/mesh.h"
#include "mesh/mesh_ops.h"

struct Workbench;

// What a load started from the menu or the keys does around it: progress texts and texture
// coordinates in the recompute, the edited element dropped, statistics and menu redrawn.
ObjectLoadHooks MenuLoadHooks(Workbench& wb);

// Loads the file object again (a Bezier, spline or sketched object is dropped).
void ReloadFileObject(Workbench& wb);

// Replaces the object by the one "set current object" names (file, heart or tetrahedron).
void ReplaceObject(Workbench& wb);

// Hooks for mesh operations started from the menu: progress texts go to the status strip and
// every rebuild ends with texture coordinates for the current texture settings.
MeshHooks CommandHooks(Workbench& wb);

// Three pseudo-random bytes for "fix normal vector": the workbench's override when a test set
// one, else the processor's cycle counter.
uint32_t CycleCounterBytes(Workbench& wb);

// The vertex-merge settings of "merge vertices" from the item states, over the tessellation
// area rectangle.
MergeSettings MenuMergeSettings(const Workbench& wb);

// Keys N and M after their dialog: the object file image becomes the object (N replaces it,
// M joins it as a new part). A broken file of an everyday format changes nothing and says why
// in the status strip.
LoadResult LoadObjectFromImage(Workbench& wb, bool join);

// Key X after its dialog: the texture file image (if any was ever read) into the texture.
void LoadTextureFromImage(Workbench& wb);

// Steps of the pointer handling that belong to the editing parts of the program.
void RebuildSplineObject(Workbench& wb);          // spline pipe or wall follows a drag
void DrawSquareEditorIfAny(Workbench& wb);        // the square editor after a handle moved
void RebuildWave(Workbench& wb);                  // the wave after a handle moved
void FinishSketch(Workbench& wb);                 // a sketch stroke ended (sketch end is set)
void WriteBackDraggedPoint(Workbench& wb);        // a dragged control point goes back
void WriteBackSplinePoint(Workbench& wb);         // a dragged spline point goes back
void WheelEdit(Workbench& wb, int x, int y, int delta);  // the wheel pushes or pulls the surface
