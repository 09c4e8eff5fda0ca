// Putting the three pictures on the screen.
#pragma once

struct Workbench;

// Repaints the window now and returns after it is done: the view at (0, 30), the status strip
// at (1, 1) over the view's first row, and the menu panel right of the view.
void Present(Workbench& wb);

// The paint handler behind Present and the window's own repaint requests. Only reads state
// (it also runs from inside long operations), apart from redrawing the panel's live parts.
void PaintWindow(Workbench& wb);

// Present that may still be copying when it returns (where the platform can do that): the view,
// the status strip and the panel must stay unchanged until FinishPresent. The main loop starts
// it at the end of a frame so that the copy overlaps the pause.
void PresentInBackground(Workbench& wb);

// Waits until a present started by PresentInBackground has ended.
void FinishPresent(Workbench& wb);
