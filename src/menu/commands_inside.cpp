/*
 * Cleans up hidden geometry and edges that run through faces. The commands share a pattern: run a
 * mesh operation that returns a count, say so and stop if it is zero, otherwise tidy the mesh,
 * recompute it and report the count. The two marking commands store their marks in the mesh, and
 * some of the removing commands need these marks first. The chunk functions do the same for one
 * chunk and tell their caller whether to go on, and the last function turns a finished drag into a
 * vertex list.
 */
#include "menu/commands_inside.h"

#include "menu/commands_editing.h"
#include "menu/menu_panel.h"
#include "menu/status.h"
#include "menu/subsystem_calls.h"
#include "mesh/inside_ops.h"
#include "mesh/mesh_ops.h"
#include "menu/workbench.h"

namespace {

// Tells the user why a command left the object as it was; the text stays for a few frames.
void SayNothingDone(Workbench& wb, const char* text) { ShowResult(wb, text); }

int Jobs(const Workbench& wb) { return wb.cpuCount; }
int Raster(const Workbench& wb) { return wb.commandSettings.visibilityRaster; }

// After faces around marked vertices were removed the marks no longer match the vertices.
void DropStaleMarks(Workbench& wb) { ResetModes(wb, kKeepAll, false); }

// Shared by both smoothing commands, which differ only in the mode. Vertices are moved and none
// are removed here, so a recompute is enough and no clean-up of unused vertices is needed.
void SmoothInsideEdges(Workbench& wb, CollideMode mode) {
  const int32_t moved = collideEdges(wb.mesh, mode, -1, Jobs(wb), CommandHooks(wb));
  if (moved == 0) {
    SayNothingDone(wb, "No edge runs through a face.");
    return;
  }
  recomputeMesh(wb.mesh, 0, CommandHooks(wb));
  ShowResult(wb, "Moved " + CountOf(moved, "vertex", "vertices") + " back to the faces they crossed");
}

}  // namespace

void RemoveInsideFacesCommand(Workbench& wb, const DispatchSnapshot&) {
  Mesh& mesh = wb.mesh;
  const int32_t removed = removeInsideFaces(mesh, Jobs(wb), CommandHooks(wb), Raster(wb));
  if (removed == 0) {
    SayNothingDone(wb, "No hidden faces found.");
    return;
  }
  // Only after the faces are gone can their vertices be recognised as unused, and the recompute
  // comes last so that it works on the final numbering.
  removeUnusedVertices(mesh, CommandHooks(wb));
  recomputeMesh(mesh, 0, CommandHooks(wb));
  ShowResult(wb, "Removed " + CountOf(removed, "inside face", "inside faces"));
}

void MarkIntersectedEdgesCommand(Workbench& wb, const DispatchSnapshot&) {
  // Old marks go in every state: switching the item off only clears them, switching it on finds
  // them afresh for the object as it is now.
  releaseCollidedEdgeMarks(wb.mesh);
  if (wb.menu[ItemMarkIntersectedEdges] == 1) {
    collideEdges(wb.mesh, kCollideMark, -1, Jobs(wb), CommandHooks(wb));
    DrawStatistics(wb);
  }
}

void SmoothInsideEdgesCommand(Workbench& wb, const DispatchSnapshot&) {
  SmoothInsideEdges(wb, kCollideSmoothInner);
}

void SmoothInsideEdges2Command(Workbench& wb, const DispatchSnapshot&) {
  SmoothInsideEdges(wb, kCollideSmoothLoose);
}

void MarkInsideVerticesCommand(Workbench& wb, const DispatchSnapshot&) {
  releaseInsideVertexMarks(wb.mesh);
  if (wb.menu[ItemMarkInsideVertices] == 1) {
    InsideVertexMarks marks =
        markInsideVertices(wb.mesh, kWholeObject, Jobs(wb), CommandHooks(wb), Raster(wb));
    // The scope is stored with the marks. The whole-object commands and the chunk command each
    // test for their own kind, so marks made for one chunk do not pass as marks of the object.
    installInsideVertexMarks(wb.mesh, std::move(marks), kWholeObject);
    DrawStatistics(wb);
  }
}

void RemoveUncrossedInsideCommand(Workbench& wb, const DispatchSnapshot&) {
  Mesh& mesh = wb.mesh;
  // The menu states alone are not enough: the marks themselves must be present in the mesh too,
  // since the removal reads them.
  if (wb.menu[ItemMarkIntersectedEdges] != 1 || wb.menu[ItemMarkInsideVertices] != 1 ||
      !hasWholeObjectInsideMarks(mesh) || !mesh.hasCollidedEdgeBits) {
    SayNothingDone(wb, "Needs \"mark intersected edges\" and \"mark inside vertices\" on.");
    return;
  }
  const int32_t removed = removeUncrossedInsideFaces(mesh);
  if (removed == 0) {
    SayNothingDone(wb, "No faces to remove.");
    return;
  }
  removeUnusedVertices(mesh, CommandHooks(wb));
  recomputeMeshInPlace(mesh, CommandHooks(wb));
  // The marks select the faces to remove, so they can be dropped only after the removal.
  DropStaleMarks(wb);
  DrawStatistics(wb);
  ShowResult(wb, "Removed " + CountOf(removed, "face", "faces") + " around inside vertices");
}

void RemoveCracksCommand(Workbench& wb, const DispatchSnapshot&) {
  // The modes are reset before the search, so they are reset even when no crack is found.
  ResetModes(wb, kKeepAll, false);
  const int32_t added = removeCracks(wb.mesh, CommandHooks(wb));
  if (added == 0) {
    SayNothingDone(wb, "No cracks found.");
    DrawStatistics(wb);
    return;
  }
  recomputeMesh(wb.mesh, 0, CommandHooks(wb));
  DrawStatistics(wb);
  DrawMenu(wb, MenuDrawMode::Normal, false);
  ShowResult(wb, "Closed cracks with " + CountOf(added, "new face", "new faces"));
}

void RemoveAllInnerCommand(Workbench& wb, const DispatchSnapshot&) {
  Mesh& mesh = wb.mesh;
  // Unlike the command above, this one needs no collided edges and does not look at the menu
  // states; whole-object inside marks suffice.
  if (!hasWholeObjectInsideMarks(mesh)) {
    SayNothingDone(wb, "Needs \"mark inside vertices\" on.");
    return;
  }
  const int32_t removed = removeAllInnerFaces(mesh);
  if (removed == 0) {
    SayNothingDone(wb, "No faces to remove.");
    return;
  }
  // Compacting comes before the search for unused vertices, so that the search sees only the faces
  // that remain.
  compactFaces(mesh);
  removeUnusedVertices(mesh, CommandHooks(wb));
  recomputeMeshInPlace(mesh, CommandHooks(wb));
  DropStaleMarks(wb);
  DrawStatistics(wb);
  ShowResult(wb, "Removed " + CountOf(removed, "inner face", "inner faces"));
}

void SplitAtIntersectionsCommand(Workbench& wb, const DispatchSnapshot&) {
  // Both marking items keep their state through the split; the other modes are reset first, even
  // if nothing is split afterwards.
  ResetModes(wb, KeepBit(ItemMarkIntersectedEdges) | KeepBit(ItemMarkInsideVertices), false);
  const int32_t split = collideEdges(wb.mesh, kCollideSplit, -1, Jobs(wb), CommandHooks(wb));
  if (split == 0) {
    SayNothingDone(wb, "No edge runs through a face.");
    DrawStatistics(wb);
    return;
  }
  recomputeMesh(wb.mesh, 0, CommandHooks(wb));
  DrawStatistics(wb);
  ShowResult(wb, "Split " + CountOf(split, "face", "faces") + " where edges cross them");
}

bool MarkInsideVerticesOfChunk(Workbench& wb, int32_t chunk) {
  Mesh& mesh = wb.mesh;
  // Released before the range check, so a bad chunk number also leaves the object without inside
  // marks. Valid numbers run from 0 to chunkCount - 1: with 4 chunks, 0 to 3.
  releaseInsideVertexMarks(mesh);
  if (chunk < 0 || chunk >= mesh.chunkCount) {
    SayNothingDone(wb, "No such chunk.");
    DrawStatistics(wb);
    return false;
  }
  installInsideVertexMarks(mesh, markInsideVertices(mesh, chunk, Jobs(wb), CommandHooks(wb), Raster(wb)),
                           chunk);
  DrawStatistics(wb);
  return true;
}

bool DeleteFrontFacesOfChunk(Workbench& wb, int32_t chunk) {
  Mesh& mesh = wb.mesh;
  // Marks of the whole object do not count here; MarkInsideVerticesOfChunk has to run first. Both
  // early returns give false, so the caller skips its closing steps when nothing was removed.
  if (!hasChunkInsideMarks(mesh)) {
    SayNothingDone(wb, "Needs \"mark inside vertices in selected chunk\" first.");
    return false;
  }
  if (deleteInnerFacesOfChunk(mesh, chunk) == 0) {
    SayNothingDone(wb, "No faces to remove.");
    return false;
  }
  compactFaces(mesh);
  DropStaleMarks(wb);
  DrawStatistics(wb);
  return true;
}

// Uses the drag's start and end points and the last drawn picture. Each early return leaves an
// earlier selection as it was.
void SelectProtrudingPartsCommand(Workbench& wb) {
  Mesh& mesh = wb.mesh;
  if (mesh.chunkCount <= 1) return;
  // Comes before the selection because it may renumber the vertices; indices gathered earlier
  // would then point at other ones.
  GroupChunkVertices(wb);
  const InteractionState& in = wb.interaction;
  const PickRaster raster{wb.view.depthBuffer.data(), wb.view.pickBuffer.data(),
                          wb.layout.viewWidth, wb.layout.viewHeight};
  // The raster only holds pointers, so both buffers must cover the whole view before anything
  // reads through them.
  if (wb.view.depthBuffer.size() < size_t(raster.width) * size_t(raster.height) ||
      wb.view.pickBuffer.size() < size_t(raster.width) * size_t(raster.height))
    return;
  ProtrudingSelection selection;
  if (!selectProtrudingParts(mesh, raster, in.sketchEnd[0], in.sketchEnd[1], in.sketchStart[0],
                             in.sketchStart[1], Jobs(wb), selection))
    return;
  // List A: the count, then the vertex indices.
  std::vector<int32_t>& listA = wb.interaction.sketchedAreas[0];
  // Vertices 7, 9 and 12 are stored as 3, 7, 9, 12. The assign also discards the previous list.
  listA.assign(1, int32_t(selection.indices.size()));
  listA.insert(listA.end(), selection.indices.begin(), selection.indices.end());
  wb.interaction.listAPositions = std::move(selection.positions);
  DrawStatistics(wb);
}
