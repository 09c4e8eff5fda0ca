// The menu values the drawing steps read, gathered from the item states: the lower floors take
// these small records and never look at the menu themselves.
#pragma once

#include "menu/menu_states.h"
#include "render/frame_state.h"
#include "render/part_edit.h"
#include "render/view_transform.h"

struct Workbench;

// The rotation step's view of "rotary axle", "run", "edit mesh" and the spline item.
ViewTurnSettings ViewTurnSettingsOf(const MenuStates& menu);

// The edit steps' view of the part, deformation, edit and area items.
PartEditSettings PartEditSettingsOf(const MenuStates& menu);

// Every item value a frame reads.
FrameSettings FrameSettingsOf(const MenuStates& menu);

// The frame's record over the workbench: the settings of its menu as they are now and
// references to the pieces a frame works on. Valid while the workbench is.
FrameState FrameStateOf(Workbench& wb);
