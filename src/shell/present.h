// Putting the three pictures on the screen.
#pragma once

struct Workbench;

// Repaints the window now and returns after it is done: the view at (0, 30), the status strip
// at (1, 1) over the view's first row, and the menu panel right of the view.
void Present(Workbench& wb);

// The paint handler behind Present and the window's own repaint requests. Only reads state
// (it also runs from inside long operations), apart from redrawing the panel's live parts.
void PaintWindow(Workbench& wb);
