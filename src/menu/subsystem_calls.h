// The operations of other parts of the program that menu commands and window input start.
// Kept in one place so each command reads as its sequence of steps.
#pragma once

struct Workbench;

// Loads the file object again (a Bezier, spline or sketched object is dropped).
void ReloadFileObject(Workbench& wb);

// Replaces the object by the one "set current object" names (file, heart or tetrahedron).
void ReplaceObject(Workbench& wb);
