// Menu commands and chunk operations that clean the inside of the object and deal with edges
// running through faces: inside faces and vertices, cracks, collided edges and the protruding
// parts a drag selects.
#pragma once

#include <cstdint>

#include "menu/dispatch.h"

struct Workbench;

void RemoveInsideFacesCommand(Workbench& wb, const DispatchSnapshot& before);       // item 35
void MarkIntersectedEdgesCommand(Workbench& wb, const DispatchSnapshot& before);    // item 36
void SmoothInsideEdgesCommand(Workbench& wb, const DispatchSnapshot& before);       // item 38
void SmoothInsideEdges2Command(Workbench& wb, const DispatchSnapshot& before);      // item 43
void MarkInsideVerticesCommand(Workbench& wb, const DispatchSnapshot& before);      // item 45
void RemoveUncrossedInsideCommand(Workbench& wb, const DispatchSnapshot& before);   // item 46
void RemoveCracksCommand(Workbench& wb, const DispatchSnapshot& before);            // item 48
void RemoveAllInnerCommand(Workbench& wb, const DispatchSnapshot& before);          // item 69
void SplitAtIntersectionsCommand(Workbench& wb, const DispatchSnapshot& before);    // item 70

// Chunk operations "mark inside vertices in selected chunk" and "delete front faces in selected
// chunk" for the picked chunk. Each returns true when the usual tail of a chunk operation
// (compact, remove unused, recompute) is to follow.
bool MarkInsideVerticesOfChunk(Workbench& wb, int32_t chunk);
bool DeleteFrontFacesOfChunk(Workbench& wb, int32_t chunk);

// A drag with "choose part to edit" at "protuding parts" has ended: the parts that run into
// the one under the pointer, on the dragged side, become the selected vertex list.
void SelectProtrudingPartsCommand(Workbench& wb);
