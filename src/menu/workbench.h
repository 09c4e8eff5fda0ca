// Everything the running program holds: one object, the layout and view buffers, the menu
// states and the view, picture and light state. A test can build a fresh Workbench and call any
// operation on it; nothing lives in globals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/object_images.h"
#include "menu/command_search.h"
#include "menu/dispatch.h"
#include "render/interaction_state.h"
#include "menu/menu_panel.h"
#include "menu/menu_states.h"
#include "menu/status_notice.h"
#include "menu/undo_history.h"
#include "mesh/mesh.h"
#include "render/per_pixel_frame.h"
#include "render/view_state.h"
#include "shapes/animation.h"
#include "shapes/bezier_objects.h"
#include "shapes/builtin_objects.h"
#include "shapes/curves.h"
#include "shapes/square_editor.h"
#include "render/layout.h"
#include "base/platform.h"
#include "surface/lights.h"
#include "surface/pictures.h"
#include "surface/random.h"
#include "surface/shadows.h"

// Object and texture file images read through the open-file picker (OpenAndReadFile).
struct FileImages {
  std::vector<uint8_t> objectFileImage;   // empty until the first successful read
  std::vector<uint8_t> textureFileImage;
  uint32_t fileImageSize = 0;             // size of the file read last, by either picker
  std::string objectFileName;             // the path chosen last; the picker starts there
  std::string textureFileName;
};

struct Workbench;

// The window side of the program: the platform services, the quit request and a file that
// the next object open takes instead of showing the picker.
struct ShellState {
  Platform platform;
  bool quitPosted = false;
  int exitCode = 0;
  std::string pendingOpenPath;  // named on the command line or dropped on the window
  // What the menu asks of the window layer, filled in by it (ConnectWindowCalls); empty ones
  // do nothing. `repaint` puts the pictures on the screen now; `keyDown` handles a key as if it
  // were pressed ("open new" and "open - join" do what the keys N and M do).
  std::function<void(Workbench&)> repaint;
  std::function<void(Workbench&, const WindowEvent&)> keyDown;
};

struct Workbench {
  Layout layout;
  ViewBuffers view;
  Mesh mesh;
  MenuStates menu = InitialMenuStates();
  Pictures pictures;
  Lights lights;
  ViewState viewState;
  FrameVertices frameVertices;
  PerPixelFrame perPixel;           // shading and depth lists of the per-pixel modes' jobs
  ShadowState shadows;              // planar shadow plane, RP shadow maps, RP bump strength
  std::vector<uint8_t> furNoise;    // hair noise of "fur", made at start-up
  uint32_t randomSeed = kInitialRandomSeed;
  int cpuCount = 1;
  std::vector<uint32_t> cpuMasks;

  // Object files and built-in objects: the loaded images, the joined part, the curve tools'
  // state and the sphere scene.
  ObjectImages objectImages;
  JoinedPart joinedPart;
  SplineState spline;
  SphereScene spheres;
  BezierState bezier;        // the tea set, box and triangle; unpacked at start-up
  AnimationState animation;
  EditControls editControls;  // profile curve, spline cage, lattice screen points  // the frame counter of shatter and morph
  // The wave of "draw wave" while it is on: a WAV image (header and 16-bit samples).
  std::vector<uint8_t> currentWave;

  // The menu panel picture (row length layout.panelWidth, allocated by the menu layout) and the
  // status strip above the view.
  std::vector<uint32_t> menuPanel;
  std::vector<uint32_t> statusBar = std::vector<uint32_t>(size_t(kStatusBarWidth) * kStatusBarHeight);
  MenuUi menuUi;  // menu records, popup, selection word, text metrics
  CommandSettings commandSettings;
  InteractionState interaction;
  UndoHistory history;   // undo and redo of the object
  StatusNotice notice;   // a message standing in for the display-mode text for a while
  char screenshotLetter = 'A';  // the letter of the next F10 picture (screenA.png, ...)
  CommandSearch search;  // Ctrl+F: the item list over the panel

  ShellState shell;
  FileImages files;
};
