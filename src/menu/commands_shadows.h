// Menu commands of the shadow items: "randomize shadow", "show RP shadows", "display RP bumps".
// ("display shadow" has no command: the frame reads its state.)
#pragma once

#include "menu/commands.h"

// Moves light 0's position and the shadow plane to new random values.
void RandomizeShadowCommand(Workbench& wb, const DispatchSnapshot& before);
// Allocates the three shadow map sets when switched on, releases them when switched off.
void ShowRpShadowsCommand(Workbench& wb, const DispatchSnapshot& before);
// Sets the bump strength of the per-pixel modes from the new state.
void DisplayRpBumpsCommand(Workbench& wb, const DispatchSnapshot& before);

// Object building: new shadow map sets for the new object while "show RP shadows" is on.
void RebuildRpShadows(Workbench& wb);
