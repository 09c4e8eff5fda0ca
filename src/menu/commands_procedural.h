// Commands of the procedural objects and effects: Bezier objects, spline objects, shatter,
// morph, the wave picture and the sound saves.
#pragma once

#include "menu/dispatch.h"

void SelectBezierObjectCommand(Workbench& wb, const DispatchSnapshot& before);
void SplineObjectCommand(Workbench& wb, const DispatchSnapshot& before);
void SplineSegmentsCountCommand(Workbench& wb, const DispatchSnapshot& before);
void FactorToleranceCommand(Workbench& wb, const DispatchSnapshot& before);
void ShatterEffectCommand(Workbench& wb, const DispatchSnapshot& before);
void DrawWaveCommand(Workbench& wb, const DispatchSnapshot& before);

// "process save" of "wav" and "mod": the wave of the current view picture under `name`.
bool SaveSound(Workbench& wb, bool module, const char* name);
