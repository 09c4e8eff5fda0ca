/*
 * Switches off menu modes outside a caller's keep mask, reloading the file object when a Bezier or
 * spline object is being left, then optionally clears the mesh marks and redraws the menu.
 */
#include "menu/dispatch.h"
#include "menu/menu_panel.h"
#include "menu/subsystem_calls.h"
#include "mesh/mesh.h"
#include "menu/workbench.h"

namespace {

// Drops the inside-vertex and collided-edge marks: both arrays are released and count as absent.
void DropMarks(Mesh& mesh) {
  mesh.collidedEdgeCount = 0;
  mesh.hasCollidedEdgeBits = false;
  // Swapping with an empty temporary frees the storage; clear() would keep the capacity.
  std::vector<uint8_t>().swap(mesh.collidedEdgeBits);
  mesh.hasInsideVertexBits = false;
  mesh.insideVertexCount = 0;
  std::vector<uint8_t>().swap(mesh.insideVertexBits);
}

}  // namespace

void ResetModes(Workbench& wb, uint16_t keepMask, bool keepMarks) {
  if (keepMask != kKeepAll) {
    const bool keepsObjectModes = keepMask & (KeepBit(ItemSelectBezierObject) | KeepBit(ItemSplineObject));
    // Tested before the loop below zeroes these states, which would hide that a reload is due.
    if (!keepsObjectModes && (wb.menu[ItemSelectBezierObject] != 0 || wb.menu[ItemSplineObject] != 0))
      ReloadFileObject(wb);
    for (int bit = 0; bit < 9; ++bit)
      if (!(keepMask & (1u << bit))) wb.menu[kModeGroup[bit]] = 0;
  }
  if (!keepMarks) {
    wb.menu[ItemMarkIntersectedEdges] = 0;
    wb.menu[ItemMarkInsideVertices] = 0;
    DropMarks(wb.mesh);
  }
  DrawMenu(wb, MenuDrawMode::Normal, true);
}
