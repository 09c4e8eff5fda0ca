#include "shell/start_up.h"

#include <algorithm>
#include <cstdio>

#include "menu/load_object.h"
#include "menu/menu_panel.h"
#include "menu/status.h"
#include "menu/subsystem_calls.h"
#include "render/fur_noise.h"
#include "shell/cpu_masks.h"
#include "shell/main_loop.h"
#include "shell/memory.h"
#include "shell/open_file.h"
#include "shell/window_input.h"
#include "shapes/spline_object.h"
#include "render/part_edit.h"
#include "menu/workbench.h"
#include "menu/surface_commands.h"

int StartUp(Workbench& wb, const std::string& firstFile) {
  ConnectWindowCalls(wb);
  const Platform& platform = wb.shell.platform;
  wb.cpuMasks = ReadProcessCpuMasks();
  wb.cpuCount = int(wb.cpuMasks.size());

  int screenWidth = 0, screenHeight = 0;
  if (platform.screenSize) platform.screenSize(screenWidth, screenHeight);
  wb.layout.areaRect[0] = 7;
  wb.layout.areaRect[1] = 7;
  ComputeLayout(wb.layout, screenWidth, screenHeight);

  const int panelWidth = wb.layout.panelWidth;
  LayoutMenu(wb);
  // A menu layout that chose another panel width changes the view: lay it out again now
  // rather than waiting for the first resize.
  if (wb.layout.panelWidth != panelWidth) ComputeLayout(wb.layout, screenWidth, screenHeight);

  AllocateViewBuffers(wb.view, wb.layout);
  // Without its window the program could only spin unseen: it ends instead.
  if (platform.openWindow && !platform.openWindow(wb.layout.clientWidth, wb.layout.clientHeight)) {
    std::fprintf(stderr, "quarnel: cannot open the window\n");
    return kNoWindowExitCode;
  }

  std::copy(std::begin(wb.layout.handleDefaults), std::end(wb.layout.handleDefaults),
            std::begin(wb.layout.handlePositions));
  UnpackBezierTables(wb.bezier);
  RedrawSquareEditor(wb.menuPanel, wb.layout, wb.editControls);
  ApplySplineSegments(wb.spline, wb.menu[ItemSplineSegmentsCount]);
  wb.viewState.zoom = float(wb.layout.viewHeight / 2);

  // The first object: the named file or the picker's choice; a cancel or an unusable file
  // gives the built-in heart.
  wb.shell.pendingOpenPath = firstFile;
  OpenAndReadFile(wb, FileDialog::Objects);
  wb.shell.pendingOpenPath.clear();
  ObjectLoadHooks hooks;
  hooks.mesh = CommandHooks(wb);
  LoadObject(wb, 'f', hooks);

  SetUpLightsAndPictures(wb);
  GenerateFurNoise(wb.furNoise, wb.randomSeed);
  DrawStatistics(wb);
  DrawMenu(wb, MenuDrawMode::Normal, true);

  return RunMainLoop(wb);
}
