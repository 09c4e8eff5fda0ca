// Entry points of the workbench and of the headless sub-commands. Each returns the exit code.
#pragma once

int RunWorkbench(int argc, char** argv);  // quarnel [FILE]
int RunInfo(int argc, char** argv);       // quarnel info FILE
int RunConvert(int argc, char** argv);    // quarnel convert IN OUT
int RunRender(int argc, char** argv);     // quarnel render FILE -o OUT.png [options]
