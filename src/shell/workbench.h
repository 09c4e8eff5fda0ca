// Everything the running program holds: one object, the layout and view buffers, the menu
// states and the view, picture and light state. A test can build a fresh Workbench and call any
// operation on it; nothing lives in globals.
#pragma once

#include <cstdint>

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
};
