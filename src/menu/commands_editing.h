// The mouse-editing commands: the reset of the editing state, the end of a sketch stroke and
// the wheel edit of the visible surface.
#pragma once

struct Workbench;

// Releases the selection mask and the sketched lists, forgets the rigid part and the sketch.
void ResetEditState(Workbench& wb);
