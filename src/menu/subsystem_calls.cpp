#include "menu/subsystem_calls.h"

#include "shell/workbench.h"

void ReloadFileObject(Workbench& wb) { (void)wb; }

void ReplaceObject(Workbench& wb) { (void)wb; }
