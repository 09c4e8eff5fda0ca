// quarnel apply IN -o OUT [NAME=VALUE | COMMAND]...: runs menu commands that change the mesh on
// a file without a window, in the order given, and writes the result.
//
// The commands are the menu's own (the same functions a click runs), driven through a
// workbench with a fixed view: 1520 x 1008 pixels, zoom 504, angles 0, the tessellation area
// covering the whole view. NAME=VALUE sets the menu value that the following commands read.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "files/writers.h"
#include "menu/commands.h"
#include "menu/dispatch.h"
#include "menu/menu_items.h"
#include "menu/subsystem_calls.h"
#include "files/readers.h"
#include "render/view_transform.h"
#include "menu/workbench.h"
#include "surface/random.h"
#include "menu/surface_commands.h"

namespace {

constexpr int kViewWidth = 1520, kViewHeight = 1008;

// A command: a menu item whose command runs (after its state is set to `state`, for the
// marking modes that act when switched on), or a value of "chunk or triangle operations"
// applied to the chunk (or face) named by chunk=N. `reads` lists the settings it uses. An item
// whose command is not part of the program is left out of the valid commands.
struct ApplyCommand {
  const char* name;
  int item;
  int chunkOperation;
  const char* reads;
  int state = -1;
};

const ApplyCommand kApplyCommands[] = {
    {"remove-unused-vertices", ItemRemoveUnusedVertices, 0, ""},
    {"merge-vertices", ItemMergeVertices, 0, "tolerance displacement z-care area angles"},
    {"remove-dummy-triangles", ItemRemoveDummyTriangles, 0, ""},
    {"fix-normal-vector", ItemFixNormalVector, 0, "seed"},
    {"sort-chunks", ItemSortChunks, 0, "mapping"},
    {"do-displacement", ItemDoDisplacement, 0, "displacement transparent part texture mapping angles"},
    {"tesselate-selected-part", ItemTesselateSelectedPart, 0, "target part area angles"},
    {"crop-faces", ItemCropFaces, 0, "area angles"},
    {"crop-front", ItemCropFront, 0, "angles"},
    {"make-serie", ItemMakeSerie, 0, "tolerance"},
    {"process-optimization", ItemProcessOptimization, 0, "optimization"},
    {"remove-inside-faces", ItemRemoveInsideFaces, 0, ""},
    {"remove-cracks", ItemRemoveCracks, 0, ""},
    {"mark-intersected-edges", ItemMarkIntersectedEdges, 0, "", 1},
    {"mark-inside-vertices", ItemMarkInsideVertices, 0, "", 1},
    {"smooth-inside-edges", ItemSmoothInsideEdges, 0, ""},
    {"smooth-inside-edges-2", ItemSmoothInsideEdges2, 0, ""},
    {"tesselate-triangles", ItemTesselateInnerAndIntersected, 0, "target part area angles"},
    {"remove-uncrossed-inside-triangles", ItemRemoveInsideWithoutIntersected, 0, ""},
    {"remove-inner-triangles", ItemRemoveAllInner, 0, ""},
    {"tesselate-edge-triangle", ItemTesselateEdgeTriangle, 0, ""},
    {"invert-chunk", 0, 1, "chunk"},
    {"tesselate-chunk", 0, 2, "chunk target part area angles"},
    {"mirror-chunk", 0, 3, "chunk angles"},
    {"delete-chunk", 0, 4, "chunk"},
    {"change-geometry-of-chunk", 0, 5, "chunk optimization"},
    {"merge-vertices-in-chunk", 0, 6, "chunk tolerance displacement z-care area angles"},
    {"remove-triangle", 0, 7, "chunk (the face number)"},
    {"mark-inside-vertices-in-chunk", 0, 8, "chunk"},
    {"delete-front-faces-in-chunk", 0, 9, "chunk"},
};

bool Available(const ApplyCommand& c) { return c.item == 0 || kMenuCommands[c.item] != nullptr; }

// A setting: the menu item whose value it chooses (by the value's name, first line, spaces as
// dashes, any case), or one of the special values handled below (item 0).
struct ApplySetting {
  const char* name;
  int item;
  bool chosen;  // the item's command runs after the change, as when chosen in the menu
};

const ApplySetting kApplySettings[] = {
    {"tolerance", ItemFactorTolerance, false},
    {"displacement", ItemFactorDisplacement, true},
    {"transparent", ItemSetTransparentColor, true},
    {"z-care", ItemZCoordinateChunkCare, false},
    {"target", ItemTesselateTarget, false},
    {"part", ItemSetPartToTesselate, false},
    {"optimization", ItemSelectOptimization, false},
    {"texture", ItemTextureContent, true},
    {"mapping", ItemTextureMapping, true},
    {"chunk", 0, false},   // a chunk (or face) number, 0 to 2147483647
    {"angles", 0, false},  // Y,Z,X view angle counters, 0 to 255 each
    {"area", 0, false},    // x0,y0,x1,y1 tessellation area in view pixels
    {"seed", 0, false},    // the random source of fix-normal-vector
};

const char kApplyUsage[] =
    "usage: quarnel apply IN -o OUT [NAME=VALUE | COMMAND]...\n"
    "Loads IN as the workbench would, runs the menu COMMANDs in order on it and writes OUT in\n"
    "the format of its extension (.3ds .stl .ply .asc .bin .obj .off); then prints the info\n"
    "lines of the result. NAME=VALUE sets a menu value for the commands after it. The view is\n"
    "1520x1008 at zoom 504 and angles 0,0,0; the tessellation area covers the whole view. IN is\n"
    "never changed. Exit 2 for an unknown command or value, 1 for an unusable IN or OUT.\n";

std::string Slug(const char* text) {
  std::string s;
  for (const char* p = text; *p && *p != 1; ++p)
    s += *p == ' ' ? '-' : char(std::tolower(uint8_t(*p)));
  while (!s.empty() && s.back() == '-') s.pop_back();
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

std::string CommandNames() {
  std::string names;
  for (const ApplyCommand& c : kApplyCommands)
    if (Available(c)) names += std::string(names.empty() ? "" : ", ") + c.name;
  return names;
}

std::string SettingNames() {
  std::string names;
  for (const ApplySetting& s : kApplySettings) names += std::string(names.empty() ? "" : ", ") + s.name;
  return names;
}

std::string ValueNames(int item) {
  std::string names;
  const MenuItem& it = MenuItems[item];
  for (int i = 0; i < it.valueCount; ++i) names += (i ? ", " : "") + Slug(it.values[i]);
  return names;
}

// Parses up to `count` comma-separated numbers within lo..hi into out; true when all are.
bool ParseNumbers(const std::string& text, int count, double lo, double hi, double* out) {
  const char* p = text.c_str();
  for (int k = 0; k < count; ++k) {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p || !(v >= lo && v <= hi)) return false;
    if (k + 1 < count ? *end != ',' : *end != '\0') return false;
    out[k] = v;
    p = end + 1;
  }
  return true;
}

struct ApplyState {
  int32_t chunk = 0;
};

// Applies NAME=VALUE to the workbench (with `check` only checks it); on a bad name or value
// prints the valid ones.
bool ApplySettingText(Workbench& wb, ApplyState& state, const std::string& arg, bool check) {
  const size_t eq = arg.find('=');
  const std::string name = Lower(arg.substr(0, eq)), value = arg.substr(eq + 1);
  for (const ApplySetting& s : kApplySettings) {
    if (name != s.name) continue;
    if (s.item != 0) {
      const MenuItem& it = MenuItems[s.item];
      for (int i = 0; i < it.valueCount; ++i)
        if (Lower(value) == Slug(it.values[i])) {
          if (check) return true;
          wb.menu[s.item] = uint8_t(i);
          if (s.chosen && kMenuCommands[s.item]) kMenuCommands[s.item](wb, DispatchSnapshot{});
          return true;
        }
      std::fprintf(stderr, "quarnel apply: %s takes %s\n", s.name, ValueNames(s.item).c_str());
      return false;
    }
    double v[4];
    const bool valid = name == "chunk"    ? ParseNumbers(value, 1, 0, 2147483647.0, v)
                       : name == "angles" ? ParseNumbers(value, 3, 0, 255, v)
                       : name == "area"   ? ParseNumbers(value, 4, -1e6, 1e6, v)
                                          : ParseNumbers(value, 1, 0, 4294967295.0, v);
    if (valid) {
      if (check) return true;
      if (name == "chunk") {
        state.chunk = int32_t(v[0]);
      } else if (name == "angles") {
        wb.viewState.angleY = uint32_t(v[0]), wb.viewState.angleZ = uint32_t(v[1]);
        wb.viewState.angleX = uint32_t(v[2]);
      } else if (name == "area") {
        for (int k = 0; k < 4; ++k) wb.layout.areaRect[k] = float(v[k]);
      } else {
        wb.randomSeed = uint32_t(v[0]);
      }
      return true;
    }
    const char* form = name == "chunk"   ? "a number 0 to 2147483647"
                       : name == "angles" ? "Y,Z,X with each 0 to 255"
                       : name == "area"   ? "x0,y0,x1,y1 in view pixels"
                                          : "a number 0 to 4294967295";
    std::fprintf(stderr, "quarnel apply: %s takes %s\n", s.name, form);
    return false;
  }
  std::fprintf(stderr, "quarnel apply: unknown setting '%s'; valid: %s\n", name.c_str(),
               SettingNames().c_str());
  return false;
}

// What a frame does before a command can read the view: the view positions and turned normals
// of the current object.
void PlaceObjectInView(Workbench& wb) {
  Mesh& mesh = wb.mesh;
  BuildViewRotation(wb.viewState);
  RotateNormals(mesh, wb.viewState);
  TransformVertices(mesh, wb.viewState, false);
  PlaceOnScreen(mesh, wb.layout.viewCentreX, wb.layout.viewCentreY);
}

void RunCommand(Workbench& wb, const ApplyCommand& command, const ApplyState& state) {
  PlaceObjectInView(wb);
  if (command.item != 0) {
    DispatchSnapshot before;
    before.vertexCount = wb.mesh.vertexCount;
    before.faceCount = wb.mesh.faceCount;
    before.states = wb.menu;
    if (command.state >= 0) wb.menu[command.item] = uint8_t(command.state);
    kMenuCommands[command.item](wb, before);
  } else {
    ChunkOperation(wb, state.chunk, command.chunkOperation);
  }
}

void SetUpHeadlessView(Workbench& wb) {
  Layout& layout = wb.layout;
  layout.viewWidth = kViewWidth;
  layout.viewHeight = kViewHeight;
  layout.viewCentreX = kViewWidth / 2;
  layout.viewCentreY = kViewHeight / 2;
  layout.areaRect[0] = layout.areaRect[1] = 0;
  layout.areaRect[2] = float(kViewWidth);
  layout.areaRect[3] = float(kViewHeight);
  wb.viewState.zoom = float(kViewHeight / 2);
  // fix-normal-vector looks from random directions: here they come from the seed, so a run
  // can be repeated.
  wb.commandSettings.cycleCounter = [&wb] { return uint32_t(NextRandom(wb.randomSeed, 0, 0x7FFFFFFF)) * 2654435761u; };
}

}  // namespace

int RunApply(int argc, char** argv) {
  if (argc >= 2 && IsHelpArgument(argv[1])) {
    std::fputs(kApplyUsage, stdout);
    std::printf("commands: %s\nsettings: %s\n", CommandNames().c_str(), SettingNames().c_str());
    for (const ApplyCommand& c : kApplyCommands)
      if (Available(c) && *c.reads) std::printf("  %s reads: %s\n", c.name, c.reads);
    for (const ApplySetting& s : kApplySettings)
      if (s.item) std::printf("  %s: %s\n", s.name, ValueNames(s.item).c_str());
    return 0;
  }
  std::string input, output;
  std::vector<std::string> steps;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o") {
      if (i + 1 >= argc) {
        std::fputs("quarnel apply: -o needs a file name\n", stderr);
        return 2;
      }
      output = argv[++i];
    } else if (input.empty() && arg.find('=') == std::string::npos) {
      input = arg;
    } else {
      steps.push_back(arg);
    }
  }
  if (input.empty() || output.empty()) {
    std::fputs(kApplyUsage, stderr);
    return 2;
  }
  SaveFormat format;
  if (!SaveFormatOfName(output, format)) {
    std::fprintf(stderr, "quarnel apply: %s: the name must end in %s\n", output.c_str(),
                 KnownSaveExtensions());
    return 2;
  }
  std::error_code error;
  if (std::filesystem::equivalent(input, output, error)) {
    std::fprintf(stderr, "quarnel apply: %s: the output would replace the input\n", output.c_str());
    return 2;
  }

  auto wb = std::make_unique<Workbench>();
  SetUpHeadlessView(*wb);
  ApplyState state;
  // Everything is checked before the file is read, so a typo costs no work.
  std::vector<const ApplyCommand*> commands;
  for (const std::string& step : steps) {
    if (step.find('=') != std::string::npos) {
      commands.push_back(nullptr);
      continue;
    }
    const ApplyCommand* found = nullptr;
    for (const ApplyCommand& c : kApplyCommands)
      if (Available(c) && Lower(step) == c.name) found = &c;
    if (!found) {
      std::fprintf(stderr, "quarnel apply: unknown command '%s'; valid: %s\n", step.c_str(),
                   CommandNames().c_str());
      return 2;
    }
    commands.push_back(found);
  }
  for (size_t k = 0; k < steps.size(); ++k)
    if (!commands[k] && !ApplySettingText(*wb, state, steps[k], true)) return 2;

  SetUpLightsAndPictures(*wb);
  if (!LoadObjectFromPath(*wb, "apply", input.c_str())) return 1;
  TextureMappingChosen(*wb);  // texture coordinates for the loaded object
  for (size_t k = 0; k < steps.size(); ++k) {
    if (!commands[k])
      ApplySettingText(*wb, state, steps[k], false);
    else
      RunCommand(*wb, *commands[k], state);
  }
  // There is no view here, so 3DS files get the model coordinates.
  if (!WriteObjectFile(wb->mesh, format, output.c_str(), wb->mesh.vertices)) {
    std::fprintf(stderr, "quarnel apply: %s: cannot write the file\n", output.c_str());
    return 1;
  }
  PrintObjectInfo(*wb);
  return 0;
}
