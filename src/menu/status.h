// The status strip above the view and the statistics strip of the menu panel.
#pragma once

#include <string>

struct Workbench;
struct MeshHooks;

// Shows one line of text in the status strip (cleared to black first) and repaints the window
// at once, so the text is visible while the long operation that called it runs.
void ShowProgress(Workbench& wb, const char* text);

// Redraws the statistics strip (the 140 panel rows above the square editor) from the mesh
// counts: edges, faces and vertices always; collided edges, chunks, inside vertices and the
// current edition particle when they exist. No repaint of its own.
void DrawStatistics(Workbench& wb);

// Writes the status text of the current "displaying model" value into the status strip, as
// after every frame. It does not repaint: the frame's own presentation shows it, so a frame
// costs one blit of the window, not two.
void ShowDisplayModeText(Workbench& wb);

// Shows what a command did ("Merged 18 vertices") in the status strip and repaints. The text
// stays in place of the display-mode name for the next kResultFrames frames, long enough to be
// read.
constexpr int kResultFrames = 300;
void ShowResult(Workbench& wb, const std::string& text);

// "1 face", "12 faces": the count with the singular for one, for result lines.
std::string CountOf(int n, const char* one, const char* many);

// Mesh hooks that report progress through ShowProgress.
MeshHooks ProgressHooks(Workbench& wb);
