/*
 * Runs the menu actions that split, move, copy, crop or repair the mesh. A typical action turns
 * item states into settings, calls a mesh operation that returns how many faces or vertices it
 * changed, and hands that count to ShowResult, with a "Nothing to .." text for zero. Crops,
 * displacement and the series copy also recompute the mesh here once it has changed; tessellations
 * and repairs leave that to the operation they call.
 */
#include "menu/commands_tess.h"

#include <string>

#include "menu/menu_panel.h"
#include "menu/status.h"
#include "menu/subsystem_calls.h"
#include "render/crop_front.h"
#include "shapes/optimise.h"
#include "menu/workbench.h"

namespace {

// The per-frame view positions, when a frame has placed every vertex.
const Vec3* ViewPositions(const Mesh& mesh) {
  // View positions may lag behind the mesh, for instance before a first frame. A null result makes
  // the crops report nothing instead of reading past the end of a shorter array.
  return mesh.vertexCount > 0 && mesh.viewVertices.size() >= size_t(mesh.vertexCount)
             ? mesh.viewVertices.data()
             : nullptr;
}

void AfterTessellation(Workbench& wb, int32_t split) {
  ShowResult(wb, split == 0 ? std::string("Nothing to tesselate..")
                            : "Tesselated " + CountOf(split, "face", "faces"));
  DrawStatistics(wb);
}

// What a run of the chosen optimisation changed, in the words of its kind of change.
void ReportOptimisation(Workbench& wb, int32_t changes) {
  // Zero is handled before the switch, so the wording below may assume that something changed. The
  // cases follow the menu value because the count means faces added, triangles removed or vertices
  // moved, depending on the repair.
  if (changes == 0) {
    ShowResult(wb, "Nothing to optimize..");
    return;
  }
  switch (wb.menu[ItemSelectOptimization]) {
    case 0: ShowResult(wb, "Filled holes with " + CountOf(changes, "face", "faces")); break;
    case 3: ShowResult(wb, "Removed " + CountOf(changes, "clenched triangle", "clenched triangles")); break;
    default: ShowResult(wb, "Moved " + CountOf(changes, "vertex", "vertices")); break;
  }
}

}  // namespace

TessellationSettings MenuTessellationSettings(const Workbench& wb) {
  TessellationSettings settings;
  settings.view.scaledViewRotation = wb.viewState.scaledViewRotation;
  settings.view.centreX = float(wb.layout.viewCentreX);
  settings.view.centreY = float(wb.layout.viewCentreY);
  for (int i = 0; i < 4; ++i) settings.view.area[i] = wb.layout.areaRect[i];
  // Only state 1 turns either flag on; any other state leaves it false.
  settings.wholeObject = wb.menu[ItemTesselateTarget] == 1;
  settings.frontOnly = wb.menu[ItemSetPartToTesselate] == 1;
  return settings;
}

void DoDisplacementCommand(Workbench& wb, const DispatchSnapshot&) {
  DisplacementSettings settings;
  // A borrowed pointer into the texture's storage, so these settings must not outlive this call or
  // a change of the texture.
  settings.texture = wb.pictures.texture.data();
  settings.transparentColour = wb.commandSettings.transparentColour;
  settings.divisor = wb.commandSettings.displacementDivisor;
  settings.frontOnly = wb.menu[ItemSetPartToTesselate] == 1;
  settings.viewRotation = wb.viewState.viewRotation;
  const MeshHooks hooks = CommandHooks(wb);
  const int32_t moved = displaceVertices(wb.mesh, settings, hooks);
  if (moved == 0) {
    ShowResult(wb, "Nothing to displace..");
    return;
  }
  // Needed only after a real move: vertex positions have changed, so what is derived from them is
  // out of date.
  recomputeMeshInPlace(wb.mesh, hooks);
  ShowResult(wb, "Displaced " + CountOf(moved, "vertex", "vertices"));
}

void TesselateSelectedPartCommand(Workbench& wb, const DispatchSnapshot&) {
  // The reset comes first because dropping a Bezier or spline object reloads the file object, and
  // the split must then work on that mesh.
  ResetModes(wb, KeepBit(ItemMarkIntersectedEdges) | KeepBit(ItemMarkInsideVertices), false);
  AfterTessellation(wb, tessellateSelectedPart(wb.mesh, MenuTessellationSettings(wb),
                                               CommandHooks(wb)));
}

void TesselateMarkedCommand(Workbench& wb, const DispatchSnapshot&) {
  const Mesh& mesh = wb.mesh;
  // Both searches must have run, as the split reads their marks.
  if (!mesh.hasInsideVertexBits || !mesh.hasCollidedEdgeBits) {
    ShowResult(wb, "Mark inside vertices and intersected edges first..");
    return;
  }
  const int32_t split =
      tessellateMarkedFaces(wb.mesh, MenuTessellationSettings(wb), CommandHooks(wb));
  // Resetting must wait until the split is done: with keepMarks false it drops the very marks the
  // split has just read, which no longer fit the new faces.
  ResetModes(wb, KeepBit(ItemMarkIntersectedEdges) | KeepBit(ItemMarkInsideVertices), false);
  AfterTessellation(wb, split);
  DrawMenu(wb, MenuDrawMode::Normal, true);
}

void CropFacesCommand(Workbench& wb, const DispatchSnapshot&) {
  const Vec3* positions = ViewPositions(wb.mesh);
  // Missing view positions count as zero removed faces, which ends in the same message as a crop
  // that found nothing.
  const int32_t removed = positions ? cropFaces(wb.mesh, positions, wb.layout.areaRect) : 0;
  if (removed == 0) {
    ShowResult(wb, "Nothing to crop..");
    return;
  }
  recomputeMesh(wb.mesh, 0, CommandHooks(wb));
  ShowResult(wb, "Cropped " + CountOf(removed, "face", "faces") + " outside the area");
}

void CropFrontCommand(Workbench& wb, const DispatchSnapshot&) {
  const Vec3* positions = ViewPositions(wb.mesh);
  const int32_t removed = positions ? cropFront(wb.mesh, positions) : 0;
  if (removed == 0) {
    ShowResult(wb, "Nothing to crop..");
    return;
  }
  const MeshHooks hooks = CommandHooks(wb);
  // Removing faces can leave vertices that no face uses; they go before the recompute, so that it
  // runs on the final vertex list.
  removeUnusedVertices(wb.mesh, hooks);
  recomputeMesh(wb.mesh, 0, hooks);
  ShowResult(wb, "Cropped " + CountOf(removed, "face", "faces") + " not seen from the front");
}

void MakeSerieCommand(Workbench& wb, const DispatchSnapshot&) {
  if (wb.mesh.faceCount <= 0) {
    ShowResult(wb, "Nothing to copy..");
    return;
  }
  // The spacing is in model units (the object fills -1..1): 0.3 per step of "2 factor -
  // tolerance", so from step 7 on the copy stands clear of the original. Scaling it by the
  // zoom as well would put the copy hundreds of object widths away, leaving two specks.
  const int copied = wb.mesh.faceCount;
  // Item value 7 gives 0.3 * 7 = 2.1, just over the object's width of 2. The face count was saved
  // beforehand, so the message names the faces of the original and not those of the finished pair.
  makeSeries(wb.mesh, 0.3f * float(wb.menu[ItemFactorTolerance]));
  recomputeMesh(wb.mesh, 0, CommandHooks(wb));
  ShowResult(wb, "Copied " + CountOf(copied, "face", "faces"));
}

void ProcessOptimizationCommand(Workbench& wb, const DispatchSnapshot&) {
  const ModeTag mode = optimisationMode(wb.menu[ItemSelectOptimization]);
  // Chunk -1 means no restriction to a chunk.
  ReportOptimisation(wb, optimiseCommand(wb.mesh, mode, -1, CommandHooks(wb)));
}

void ShowOctalTreeCommand(Workbench& wb, const DispatchSnapshot&) { buildOctreeCounts(wb.mesh); }

void TesselateChunkOperation(Workbench& wb, int32_t chunk) {
  AfterTessellation(wb, tessellateChunk(wb.mesh, chunk, MenuTessellationSettings(wb), CommandHooks(wb)));
}

void ChangeGeometryOfChunkOperation(Workbench& wb, int32_t chunk) {
  // The chosen repair restricted to the chunk: the second byte of its mode says so.
  const ModeTag mode = (optimisationMode(wb.menu[ItemSelectOptimization]) & 0xFF) | (ModeTag('c') << 8);
  // The mode keeps its low byte and gets 'c' (0x63) as its second, so a low byte of 0x41 would
  // give 0x6341. The report reads the menu value, not this mode, and so words the change as for
  // the whole object.
  ReportOptimisation(wb, optimiseCommand(wb.mesh, mode, chunk, CommandHooks(wb)));
}
