/*
 * Runs one menu operation on a picked chunk or triangle and tells the user what changed. Most
 * operations edit the mesh inside the switch, then share one ending that finishes the edit and
 * reports the difference in face and vertex counts. Tesselation and geometry changes are handed to
 * their own functions and return without that ending, as do refused or unknown operations. An
 * ObjectChange made before the first edit spans the whole call.
 */
#include <algorithm>
#include <iterator>
#include <string>

#include "menu/commands_inside.h"
#include "menu/commands_tess.h"
#include "menu/dispatch.h"
#include "menu/menu_items.h"
#include "menu/status.h"
#include "menu/subsystem_calls.h"
#include "menu/undo.h"
#include "mesh/mesh_ops.h"
#include "menu/workbench.h"

namespace {

// Values of "chunk or triangle operations".
enum ChunkOp : int {
  OpInvert = 1,
  OpTesselate = 2,
  OpMirror = 3,
  OpDelete = 4,
  OpChangeGeometry = 5,
  OpMergeInChunk = 6,
  OpRemoveTriangle = 7,
  OpMarkInside = 8,
  OpDeleteFrontFaces = 9,
};

// Says what a chunk operation changed: `facesGone` faces fewer (negative when faces were
// added), `verticesGone` vertices fewer.
void ReportChunkOperation(Workbench& wb, int operation, int facesGone, int verticesGone) {
  // Marking inside vertices reaches the default branch and shows no result from here.
  switch (operation) {
    case OpInvert:
      ShowResult(wb, "Inverted the normal vectors of the chunk");
      break;
    case OpMirror:
      // Mirroring adds faces, so success shows as a negative difference: 100 faces growing to 150
      // give -50, reported as 50 added.
      ShowResult(wb, facesGone < 0 ? "Mirrored the chunk: " + CountOf(-facesGone, "face", "faces") + " added"
                                   : std::string("No such chunk."));
      break;
    case OpDelete:
    case OpRemoveTriangle:
      ShowResult(wb, facesGone > 0 ? "Removed " + CountOf(facesGone, "face", "faces")
                                   : std::string("No such chunk."));
      break;
    case OpMergeInChunk:
      ShowResult(wb, verticesGone > 0
                         ? "Merged " + CountOf(verticesGone, "vertex", "vertices") + " in the chunk"
                         : std::string("Nothing merged"));
      break;
    case OpDeleteFrontFaces:
      ShowResult(wb, "Removed " + CountOf(facesGone, "inner face", "inner faces") + " of the chunk");
      break;
    default:
      break;
  }
}

}  // namespace

void ChunkOperation(Workbench& wb, int32_t picked, int operation) {
  const char* name = CurrentValueName(wb.menu, ItemChunkOrTriangle);
  // The menu's own name fits only when the operation being run is the value the menu holds now;
  // any other call gets the general label.
  std::string label = name && operation == wb.menu[ItemChunkOrTriangle] ? name : "chunk operation";
  for (char& c : label)
    if (c == '\x01') c = ' ';
  ObjectChange change(wb, label);
  Mesh& mesh = wb.mesh;
  // Taken before the switch, since the report is worked out from the differences.
  const int facesBefore = mesh.faceCount, verticesBefore = mesh.vertexCount;
  switch (operation) {
    case OpInvert:
      invertChunk(mesh, picked);
      break;
    case OpMirror: {
      const ViewState& view = wb.viewState;
      Mat3 rotation;
      std::copy(std::begin(view.viewRotation), std::end(view.viewRotation), rotation.begin());
      mirrorChunk(mesh, picked, rotation, view.zoom, float(wb.layout.viewCentreX),
                  float(wb.layout.viewCentreY));
      break;
    }
    case OpDelete:
      deleteChunk(mesh, picked);
      break;
    case OpMergeInChunk: {
      MergeSettings settings = MenuMergeSettings(wb);
      // The two flags select different sources for the chunk, so one is cleared as the other is
      // set; the remaining menu flags stay, and the merge gets the picked chunk.
      settings.flags = (settings.flags & ~kMergeChunkOfEachVertex) | kMergeChunkGiven;
      settings.chunk = picked;
      mergeVertices(mesh, settings, CommandHooks(wb));
      break;
    }
    case OpTesselate:
      TesselateChunkOperation(wb, picked);
      return;
    case OpChangeGeometry:
      ChangeGeometryOfChunkOperation(wb, picked);
      return;
    case OpRemoveTriangle:
      // A pick value past the faces (a stale marker) would delete a face that is not there.
      if (picked < 0 || picked >= mesh.faceCount) return;
      removeFace(mesh, picked);
      break;
    case OpMarkInside:
      // A false result leaves at once, skipping both the finishing step and the report.
      if (!MarkInsideVerticesOfChunk(wb, picked)) return;
      break;
    case OpDeleteFrontFaces:
      if (!DeleteFrontFacesOfChunk(wb, picked)) return;
      break;
    default:
      // Numbers outside the operation list do nothing.
      return;
  }
  // This runs before the report, so the counts read below include whatever it changes. With 120
  // faces before and 100 now, facesGone is 20.
  finishChunkEdit(mesh, CommandHooks(wb));
  ReportChunkOperation(wb, operation, facesBefore - mesh.faceCount,
                       verticesBefore - mesh.vertexCount);
}
