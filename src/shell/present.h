// Putting the three pictures on the screen.
#pragma once

#include <functional>

struct Workbench;

// Repaints the window now and returns after it is done: the view at (0, 30), the status strip
// at (1, 1) over the view's first row, and the menu panel right of the view.
void Present(Workbench& wb);

// The paint handler behind Present and the window's own repaint requests. Only reads state
// (it also runs from inside long operations), apart from redrawing the panel's live parts.
void PaintWindow(Workbench& wb);

// Present that may still be copying when it returns, followed by `afterwards` (may be empty) on
// the same thread: the view, the status strip, the panel and what `afterwards` uses must stay
// untouched until FinishPresent. The frame step starts it last so that both overlap the main
// loop's pause. A platform without background presents paints at once and skips `afterwards`.
void PresentInBackground(Workbench& wb, std::function<void()> afterwards = nullptr);

// Waits until a present started by PresentInBackground has ended.
void FinishPresent(Workbench& wb);
