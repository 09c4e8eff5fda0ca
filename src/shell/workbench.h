// Everything the running program holds: one object, the layout and view buffers, the menu
// states and the view, picture and light state. A test can build a fresh Workbench and call any
// operation on it; nothing lives in globals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "menu/dispatch.h"
#include "menu/interaction_state.h"
#include "menu/menu_panel.h"
#include "menu/menu_states.h"
#include "mesh/mesh.h"
#include "render/view_state.h"
#include "shell/layout.h"
#include "surface/lights.h"
#include "surface/pictures.h"
#include "surface/random.h"

struct Workbench {
  Layout layout;
  ViewBuffers view;
  Mesh mesh;
  MenuStates menu = InitialMenuStates();
  Pictures pictures;
  Lights lights;
  ViewState viewState;
  uint32_t randomSeed = kInitialRandomSeed;
  int cpuCount = 1;
  std::vector<uint32_t> cpuMasks;

  // The menu panel picture (row length layout.panelWidth, allocated by the menu layout) and the
  // status strip above the view.
  std::vector<uint32_t> menuPanel;
  std::vector<uint32_t> statusBar = std::vector<uint32_t>(size_t(kStatusBarWidth) * kStatusBarHeight);
  MenuUi menuUi;  // menu records, popup, selection word, text metrics
  CommandSettings commandSettings;
  InteractionState interaction;
};
