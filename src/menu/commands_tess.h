// Menu commands that refine and reshape the object: tessellation, displacement, the series
// copy, the crops, the octal tree statistics and the optimisation repairs, and the two chunk
// operations among them. They translate the item states into the settings of the mesh
// operations; the headless `apply` runs the same commands.
#pragma once

#include <cstdint>

#include "menu/dispatch.h"
#include "mesh/tessellate_ops.h"

struct Workbench;

// The tessellation settings of the item states and the current view.
TessellationSettings MenuTessellationSettings(const Workbench& wb);

void DoDisplacementCommand(Workbench& wb, const DispatchSnapshot& before);         // item 13
void TesselateSelectedPartCommand(Workbench& wb, const DispatchSnapshot& before);  // item 14
void CropFacesCommand(Workbench& wb, const DispatchSnapshot& before);              // item 39
void CropFrontCommand(Workbench& wb, const DispatchSnapshot& before);              // item 41
void TesselateMarkedCommand(Workbench& wb, const DispatchSnapshot& before);        // item 44
void MakeSerieCommand(Workbench& wb, const DispatchSnapshot& before);              // item 54
void ProcessOptimizationCommand(Workbench& wb, const DispatchSnapshot& before);    // item 66
void ShowOctalTreeCommand(Workbench& wb, const DispatchSnapshot& before);          // item 72

// Chunk operations "tesselate chunk" and "change geometry of chunk" on the picked chunk; each
// runs its own closing steps.
void TesselateChunkOperation(Workbench& wb, int32_t chunk);
void ChangeGeometryOfChunkOperation(Workbench& wb, int32_t chunk);
