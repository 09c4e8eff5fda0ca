// The built-in objects that stand in for a file name in the sub-commands: "@heart",
// "@tetrahedron", "@teapot", "@teacup", "@teaspoon", "@box", "@triangle", "@pipe" and "@wall".
#include <algorithm>
#include <cstring>

#include "app/commands.h"
#include "menu/load_object.h"
#include "menu/subsystem_calls.h"
#include "mesh/mesh_ops.h"
#include "render/procedural_steps.h"
#include "render/layout.h"
#include "menu/workbench.h"
#include "surface/tex_coords.h"

namespace {

enum class Kind { Current, Bezier, Spline };

struct BuiltInName {
  const char* name;
  Kind kind;
  uint8_t value;  // "set current object", "select Bezier object" or the spline item's state
};

constexpr BuiltInName kNames[] = {
    {"@heart", Kind::Current, 1},   {"@tetrahedron", Kind::Current, 2},
    {"@teapot", Kind::Bezier, 1},   {"@teacup", Kind::Bezier, 2},
    {"@teaspoon", Kind::Bezier, 3}, {"@box", Kind::Bezier, 4},
    {"@triangle", Kind::Bezier, 5}, {"@pipe", Kind::Spline, 2},
    {"@wall", Kind::Spline, 3},
};

// What start-up sets before the first object: a view of the default size where none was laid
// out, the square editor's handles at rest, the unpacked tables and the first spline ring.
void StartUpState(Workbench& wb) {
  Layout& layout = wb.layout;
  if (layout.viewWidth <= 0 || layout.viewHeight <= 0) {
    layout.viewWidth = 1520;
    layout.viewHeight = 1008;
    layout.viewCentreX = layout.viewWidth / 2;
    layout.viewCentreY = layout.viewHeight / 2;
  }
  if (!(wb.viewState.zoom > 0)) wb.viewState.zoom = float(layout.viewHeight / 2);
  std::copy(std::begin(layout.handleDefaults), std::end(layout.handleDefaults),
            std::begin(layout.handlePositions));
  UnpackBezierTables(wb.bezier);
  ApplySplineSegments(wb.spline, wb.menu[ItemSplineSegmentsCount]);
}

// A Bezier object as the first frame builds it, seen from the front without zoom, then
// recomputed like every object the workbench loads (centred and scaled into the unit box).
void BuildBezier(Workbench& wb, uint8_t object) {
  wb.menu[ItemSelectBezierObject] = object;
  SetUpBezierObject(wb.bezier, object, wb.mesh);
  BezierView view;
  view.scaledViewRotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  MeshHooks hooks;
  hooks.textureCoordinates = TexCoordHook(wb.pictures, wb.menu[ItemTextureMapping]);
  TessellateBezierObject(wb.bezier, wb.mesh, view, hooks);
  recomputeMesh(wb.mesh, 0, hooks);
}

}  // namespace

const char* BuiltInObjectNames() {
  return "@heart @tetrahedron @teapot @teacup @teaspoon @box @triangle @pipe @wall";
}

bool IsBuiltInObjectName(const char* name) { return name && name[0] == '@'; }

bool BuildBuiltInObject(Workbench& wb, const char* name) {
  const BuiltInName* found = nullptr;
  for (const BuiltInName& n : kNames)
    if (std::strcmp(n.name, name) == 0) found = &n;
  if (!found) return false;
  StartUpState(wb);
  switch (found->kind) {
    case Kind::Current:
      wb.menu[ItemSetCurrentObject] = found->value;
      LoadObject(wb, 'f');
      break;
    case Kind::Bezier:
      BuildBezier(wb, found->value);
      break;
    case Kind::Spline:
      wb.menu[ItemSplineObject] = found->value;
      RebuildSplineObject(wb);
      break;
  }
  return true;
}
