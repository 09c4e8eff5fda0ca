// Entry points of the workbench and of the headless sub-commands. Each returns the exit code.
#pragma once

int RunWorkbench(int argc, char** argv);  // quarnel [FILE]
int RunInfo(int argc, char** argv);       // quarnel info FILE
int RunConvert(int argc, char** argv);    // quarnel convert IN OUT
int RunRender(int argc, char** argv);     // quarnel render FILE -o OUT.png [options]
int RunApply(int argc, char** argv);      // quarnel apply IN -o OUT [NAME=VALUE | COMMAND]...

#include <string>

#include "files/writers.h"

struct Workbench;
struct Mesh;

// The 'name: value' lines of `info` for the workbench's object: kind (of the file it came from,
// or "built-in"), vertices, faces, edges, border edges and chunks.
void PrintObjectInfo(const Workbench& wb);

// Shared by the sub-commands that load an object file: reads the file at `path` and loads it as
// the workbench would ("firs" recompute included). On failure prints "quarnel COMMAND: PATH:
// reason" on standard error and returns false.
bool LoadObjectFromPath(Workbench& wb, const char* command, const char* path);
// "--help" or "-h".
bool IsHelpArgument(const char* arg);

// The built-in objects that can stand in for FILE: "@heart", "@tetrahedron", "@teapot", ...
// (BuiltInObjectNames lists them, space-separated). BuildBuiltInObject makes the named object
// the workbench's current one, built as the menu builds it (a view of the default size is laid
// out first where none is); false for an unknown name.
const char* BuiltInObjectNames();
bool IsBuiltInObjectName(const char* name);
bool BuildBuiltInObject(Workbench& wb, const char* name);
