/*
 * Carries out the menu items. The handlers share one signature: they read the item's new state
 * from wb.menu, act on the workbench and, where the change shows, redraw the panel or report a
 * result. Those defined here leave the snapshot argument unused. The table at the end maps item
 * numbers to handlers, including ones from the sibling command sources; an item without a handler
 * has a null entry, so a caller must test before calling. Saving also lives here: it turns the
 * chosen format and a running letter into a file name and picks the sound or the object writer.
 */
#include "menu/commands.h"
#include "menu/commands_shadows.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "menu/commands_editing.h"
#include "menu/commands_inside.h"
#include "menu/commands_procedural.h"
#include "menu/commands_tess.h"
#include "menu/menu_panel.h"
#include "menu/status.h"
#include "menu/status_notice.h"
#include "menu/subsystem_calls.h"
#include "files/writers.h"
#include "render/part_edit.h"
#include "mesh/mesh_ops.h"
#include "shapes/builtin_objects.h"
#include "render/view_transform.h"
#include "menu/surface_commands.h"
#include "surface/tex_coords.h"
#include "menu/workbench.h"

namespace {

using Snapshot = DispatchSnapshot;

void ZoomInCommand(Workbench& wb, const Snapshot&) { ZoomIn(wb.viewState); }
void ZoomOutCommand(Workbench& wb, const Snapshot&) { ZoomOut(wb.viewState); }
void TextureMapping(Workbench& wb, const Snapshot&) { TextureMappingChosen(wb); }
void RandomLights(Workbench& wb, const Snapshot&) { RandomLightsChosen(wb); }
void DisplayingModel(Workbench& wb, const Snapshot&) { DisplayingModelChosen(wb); }
void BumpsMode(Workbench& wb, const Snapshot&) { BumpsModeChosen(wb); }
void TextureContent(Workbench& wb, const Snapshot&) { TextureContentChosen(wb); }
void TexturePlus(Workbench& wb, const Snapshot&) { TexturePlusChosen(wb); }
void TextureMinus(Workbench& wb, const Snapshot&) { TextureMinusChosen(wb); }

// The number removed is the drop in vertexCount across the call, so the count has to be read
// before the command runs: 120 before and 117 after reports 3.
void RemoveUnusedVertices(Workbench& wb, const Snapshot&) {
  const int before = wb.mesh.vertexCount;
  removeUnusedVerticesCommand(wb.mesh, CommandHooks(wb));
  const int removed = before - wb.mesh.vertexCount;
  ShowResult(wb, removed > 0 ? "Removed " + CountOf(removed, "unused vertex", "unused vertices")
                             : std::string("No unused vertices"));
}

void RemoveDummyTriangles(Workbench& wb, const Snapshot&) {
  const int before = wb.mesh.faceCount;
  removeDummyTrianglesCommand(wb.mesh, CommandHooks(wb));
  ResetModes(wb, kKeepAll, false);
  DrawStatistics(wb);
  const int removed = before - wb.mesh.faceCount;
  ShowResult(wb, removed > 0 ? "Removed " + CountOf(removed, "dummy triangle", "dummy triangles")
                             : std::string("No dummy triangles"));
}

void MergeVertices(Workbench& wb, const Snapshot&) {
  const int before = wb.mesh.vertexCount;
  // The settings are read once and kept, because the message below needs the same tolerance the
  // merge ran with.
  const MergeSettings settings = MenuMergeSettings(wb);
  mergeVerticesCommand(wb.mesh, settings, CommandHooks(wb));
  const int merged = before - wb.mesh.vertexCount;
  // With the first value of "1 factor - displacement" the normal tolerance is 0, and no two
  // vertices can ever match: say what to change.
  const bool noTolerance = !(settings.normalTolerance.x > 0);
  // The tolerance hint appears only when nothing was merged; a merge that found something is
  // reported by its count whatever the tolerance.
  ShowResult(wb, merged > 0     ? "Merged " + CountOf(merged, "vertex", "vertices")
                 : noTolerance ? std::string("Nothing merged (raise 1 factor - displacement)")
                               : std::string("Nothing merged"));
}

void SortChunks(Workbench& wb, const Snapshot&) { sortChunksCommand(wb.mesh, CommandHooks(wb)); }

// "fix normal vector": one look from a random direction; repeating it reaches other faces.
void FixNormalVector(Workbench& wb, const Snapshot&) {
  fixNormalVectors(wb.mesh, CycleCounterBytes(wb));
  recomputeMeshInPlace(wb.mesh, CommandHooks(wb));
}

// The modes to keep are passed as a mask of KeepBit values joined with OR. The item that was just
// chosen has to be in the mask, or its own new state would be reset with the others.
void EditMesh(Workbench& wb, const Snapshot&) {
  ResetModes(wb, KeepBit(ItemEditMesh) | KeepBit(ItemChunkOrTriangle), false);
}

void SetTransparentColour(Workbench& wb, const Snapshot&) {
  // State 0 gives white, any other state black. The top byte is zero in both, which fits
  // TextureIntoObject, where the top byte of the texels is cleared before they are matched against
  // the same two values.
  wb.commandSettings.transparentColour = wb.menu[ItemSetTransparentColor] == 0 ? 0x00FFFFFFu : 0u;
}

void SetDisplacementFactor(Workbench& wb, const Snapshot&) {
  // Each menu step doubles the divisor: state 0 gives 3400 << 1 = 6800, state 3 gives 3400 << 4 =
  // 54400. The cap at 11 limits the shift to 12 (13926400), so the value fits 32 bits whatever the
  // menu holds.
  wb.commandSettings.displacementDivisor = 3400u << (std::min<int>(wb.menu[ItemFactorDisplacement], 11) + 1);
}

void ChoosePartToEdit(Workbench& wb, const Snapshot&) {
  // The reset comes first because it frees the selection mask; the states from 5 up then get a
  // fresh one at the end.
  ResetEditState(wb);
  // A chunk is moved, turned and scaled as its run of vertices.
  if (wb.menu[ItemChoosePartToEdit] == 2) GroupChunkVertices(wb);
  DrawStatistics(wb);
  RedrawSquareEditor(wb.menuPanel, wb.layout, wb.editControls);
  // States 5, 6 and 7 are the ones FinishSketch treats as drags over the picture, so they need a
  // mask to draw into.
  if (wb.menu[ItemChoosePartToEdit] >= 5) {
    InteractionState& in = wb.interaction;
    // A quarter of a byte per pixel plus 16 bytes, all zero: an 800 x 600 view gives 120016 bytes.
    // The casts come before the product so that it is formed in size_t and not in int.
    in.selectionMask.assign(size_t(wb.layout.viewWidth) * size_t(wb.layout.viewHeight) / 4 + 16, 0);
    in.hasSelectionMask = true;
  }
}

// Serves both "show chunks" and "chunk or triangle" in the table, so both bits are kept: choosing
// one must not switch off the other.
void ChunkModes(Workbench& wb, const Snapshot&) {
  ResetModes(wb, KeepBit(ItemEditMesh) | KeepBit(ItemShowChunks) | KeepBit(ItemChunkOrTriangle),
             true);
}

void SubmitDeformation(Workbench& wb, const Snapshot&) {
  DrawStatistics(wb);
  RedrawSquareEditor(wb.menuPanel, wb.layout, wb.editControls);
  DrawMenu(wb, MenuDrawMode::Normal, true);
  // Nothing is deformed here. The handler only raises this flag, after the panel has been redrawn,
  // and leaves the work to the code that reads it.
  wb.commandSettings.submitDeformation = true;
}

// Also the handler of "choose deformation", so picking another deformation starts from the rest
// lattice and the default handles as well.
void ZeroEditValues(Workbench& wb, const Snapshot&) {
  // Read before ResetModes runs, so both tests below see the state the user chose.
  const uint8_t deformation = wb.menu[ItemChooseDeformation];
  if (deformation != 0) ResetModes(wb, KeepBit(ItemChooseDeformation), false);
  if (deformation == 3) wb.commandSettings.splineDeformation = true;
  // The box's control points are the deformation lattice: back to their rest copy.
  BezierState& bezier = wb.bezier;
  // The copy needs a full set of control points and a rest lattice of exactly the expected size.
  // Otherwise the points stay as they are, which avoids writing past the end of the array.
  if (bezier.points.size() >= size_t(kBezierPointCount) && bezier.latticeRest.size() == size_t(kLatticePointCount))
    std::copy(bezier.latticeRest.begin(), bezier.latticeRest.end(), bezier.points.begin() + kLatticeFirstPoint);
  // WheelEdit measures the handles against these defaults, so this also brings its ellipse back to
  // the starting size.
  std::copy(std::begin(wb.layout.handleDefaults), std::end(wb.layout.handleDefaults),
            wb.layout.handlePositions);
  DrawStatistics(wb);
  RedrawSquareEditor(wb.menuPanel, wb.layout, wb.editControls);
  DrawMenu(wb, MenuDrawMode::Normal, true);
}

void TextureIntoObjectCommand(Workbench& wb, const Snapshot&) { TextureIntoObject(wb); }
void MakeDeformationJoinedCommand(Workbench& wb, const Snapshot&) { MakeDeformationJoined(wb); }

void SketchNewObject(Workbench& wb, const Snapshot&) {
  InteractionState& in = wb.interaction;
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity. This
  // happens in every state of the item, while the object is emptied only in state 1.
  std::vector<uint8_t>().swap(in.selectionMask);
  in.hasSelectionMask = false;
  if (wb.menu[ItemSketchNewObject] == 1) {
    Mesh& mesh = wb.mesh;
    mesh.vertexCount = 0;
    mesh.faceCount = 0;
    MeshArray<Vec3>().swap(mesh.vertices);
    MeshArray<Face>().swap(mesh.faces);
    // Nothing derived from the old object stays: no chunks, no edges, no joined part (whose
    // count would otherwise claim the last sketched vertices).
    mesh.chunkCount = 0;
    mesh.edgeCount = 0;
    wb.joinedPart = {};
    // Half the density of the mask in ChoosePartToEdit: an eighth of a byte per pixel plus 16, so
    // 800 x 600 gives 60016 bytes.
    in.selectionMask.assign(size_t(wb.layout.viewWidth) * size_t(wb.layout.viewHeight) / 8 + 16, 0);
    in.hasSelectionMask = true;
  }
}

// "process save": the next letter names the file whatever its format; a failed save still
// uses up its letter. A format named on the command line (--save-as obj) replaces the menu's
// object formats under the same name: objectA.obj.
void ProcessSave(Workbench& wb, const Snapshot&) {
  char menuName[16];
  const char letter = wb.commandSettings.saveLetter;
  wb.commandSettings.saveLetter = NextSaveLetter(letter);
  int format = wb.menu[ItemSelectSaveFormat];
  // A format outside the name table yields an empty name and ends the command without a message;
  // the letter has already moved on by then.
  if (!*SaveName(format, letter, menuName)) return;
  std::string name = menuName;
  const std::string& extension = wb.commandSettings.saveExtension;
  // The table names end in a three-letter extension, so cutting three characters keeps the dot:
  // "objectA.3ds" becomes "objectA." and then "objectA.obj".
  const std::string renamed = name.substr(0, name.size() - 3) + extension;
  SaveFormat chosen;
  // Only the formats up to ASC can be replaced, so chunk and sound saves keep their menu format.
  // An extension that SaveFormatOfName does not accept leaves name and format alone, and `chosen`
  // is read only after it succeeded.
  if (format <= int(SaveFormat::ASC) && !extension.empty() && SaveFormatOfName(renamed, chosen)) {
    name = renamed;
    format = int(chosen);
  }
  if (SaveFormat(format) == SaveFormat::Wav || SaveFormat(format) == SaveFormat::Mod) {
    const bool written = SaveSound(wb, SaveFormat(format) == SaveFormat::Mod, name.c_str());
    std::error_code error;
    // The size is asked for only after a successful write, and the error_code overload keeps a
    // failed query from throwing.
    const auto bytes = written ? std::filesystem::file_size(name, error) : 0;
    ReportSave(wb, name, written, size_t(bytes), written ? "" : "the file could not be written");
    return;
  }
  const Mesh& mesh = wb.mesh;
  // 3DS files take the positions the object is seen at; before the first frame there are
  // none yet and the model positions serve.
  const bool viewed = mesh.viewVertices.size() >= size_t(std::max(mesh.vertexCount, 0));
  // The span is cut to vertexCount because the view array may be longer than the object. An empty
  // span stands for "no view positions".
  const SaveOutcome saved = SaveObjectFile(
      mesh, SaveFormat(format), name,
      viewed ? std::span<const Vec3>(mesh.viewVertices.data(), size_t(std::max(mesh.vertexCount, 0)))
             : std::span<const Vec3>());
  ReportSave(wb, name, saved.written, saved.bytes, saved.failure);
}

// "open new" and "open - join" do what the keys N and M do.
void SendKey(Workbench& wb, int key) {
  WindowEvent event;
  event.type = EventType::KeyDown;
  event.key = key;
  // The event goes straight to the window's own key handler, so the menu item and the key share
  // one path. Without a handler the item does nothing.
  if (wb.shell.keyDown) wb.shell.keyDown(wb, event);
}
void OpenNew(Workbench& wb, const Snapshot&) { SendKey(wb, 'N'); }
void OpenJoin(Workbench& wb, const Snapshot&) { SendKey(wb, 'M'); }

void SetCurrentObject(Workbench& wb, const Snapshot&) { ReplaceObject(wb); }

// Modes whose "off" gives the current object back ("on" is acted on elsewhere or later).
void ObjectBackWhenOff(Workbench& wb, int item) {
  if (wb.menu[item] == 0) ReplaceObject(wb);
}
void Morph(Workbench& wb, const Snapshot&) { ObjectBackWhenOff(wb, ItemMorph); }

void SpheresAnimation(Workbench& wb, const Snapshot&) {
  if (wb.menu[ItemMakeSpheresAnimation] == 0)
    ReplaceObject(wb);
  else
    StartSphereScene(wb.spheres, wb.mesh, wb.randomSeed, CommandHooks(wb));
}

}  // namespace

// Fills the caller's buffer and returns it, so the result lives as long as that buffer. The format
// number is the index into kNames, whose order must therefore follow SaveFormat. Format 3 with
// letter C gives "objectC.asc"; a number outside 0 to 6 gives an empty string.
const char* SaveName(int format, char letter, char (&name)[16]) {
  static const char* const kNames[] = {"object .3ds", "object .stl", "object .ply", "object .asc",
                                       "chunks .bin", "soundd .wav", "soundd .mod"};
  name[0] = 0;
  if (format < 0 || format >= 7) return name;
  // Twelve characters are the eleven of a name and its terminating zero. A new entry must have the
  // same length, with its blank at index 6, where the letter goes.
  std::copy(kNames[format], kNames[format] + 12, name);
  name[6] = letter;
  return name;
}

// Runs from A to Y and starts again: X gives Y, Y gives A, and Z is not produced. Values below A,
// such as a zero, also lead to A.
char NextSaveLetter(char letter) { return letter >= 'Y' || letter < 'A' ? 'A' : char(letter + 1); }

namespace {

// The empty braces set all entries to null before the handlers are filled in. The extra element
// lets item numbers up to kMenuItemCount serve as indices without an offset.
constexpr std::array<MenuCommand, kMenuItemCount + 1> BuildCommandTable() {
  std::array<MenuCommand, kMenuItemCount + 1> t{};
  t[ItemZoomIn] = ZoomInCommand;
  t[ItemZoomOut] = ZoomOutCommand;
  t[ItemTextureMapping] = TextureMapping;
  t[ItemRandomLights] = RandomLights;
  t[ItemDisplayingModel] = DisplayingModel;
  t[ItemBumpsMode] = BumpsMode;
  t[ItemTextureContent] = TextureContent;
  t[ItemTexturePlus] = TexturePlus;
  t[ItemTextureMinus] = TextureMinus;
  t[ItemRemoveUnusedVertices] = RemoveUnusedVertices;
  t[ItemRemoveDummyTriangles] = RemoveDummyTriangles;
  t[ItemMergeVertices] = MergeVertices;
  t[ItemSortChunks] = SortChunks;
  t[ItemFixNormalVector] = FixNormalVector;
  t[ItemProcessSave] = ProcessSave;
  t[ItemSetCurrentObject] = SetCurrentObject;
  t[ItemOpenNew] = OpenNew;
  t[ItemOpenJoin] = OpenJoin;
  t[ItemShatterEffect] = ShatterEffectCommand;
  t[ItemMorph] = Morph;
  t[ItemMakeSpheresAnimation] = SpheresAnimation;
  t[ItemEditMesh] = EditMesh;
  t[ItemSetTransparentColor] = SetTransparentColour;
  t[ItemFactorDisplacement] = SetDisplacementFactor;
  t[ItemSelectBezierObject] = SelectBezierObjectCommand;
  t[ItemSplineObject] = SplineObjectCommand;
  t[ItemSplineSegmentsCount] = SplineSegmentsCountCommand;
  t[ItemFactorTolerance] = FactorToleranceCommand;
  t[ItemDrawWave] = DrawWaveCommand;
  t[ItemChoosePartToEdit] = ChoosePartToEdit;
  t[ItemMarkIntersectedEdges] = MarkIntersectedEdgesCommand;
  t[ItemChunkOrTriangle] = ChunkModes;
  t[ItemMarkInsideVertices] = MarkInsideVerticesCommand;
  t[ItemRemoveInsideFaces] = RemoveInsideFacesCommand;
  t[ItemSmoothInsideEdges] = SmoothInsideEdgesCommand;
  t[ItemSmoothInsideEdges2] = SmoothInsideEdges2Command;
  t[ItemRemoveInsideWithoutIntersected] = RemoveUncrossedInsideCommand;
  t[ItemRemoveCracks] = RemoveCracksCommand;
  t[ItemRemoveAllInner] = RemoveAllInnerCommand;
  t[ItemTesselateEdgeTriangle] = SplitAtIntersectionsCommand;
  t[ItemShowChunks] = ChunkModes;
  t[ItemSubmitDeformation] = SubmitDeformation;
  t[ItemZeroEditValues] = ZeroEditValues;
  t[ItemChooseDeformation] = ZeroEditValues;
  t[ItemSketchNewObject] = SketchNewObject;
  t[ItemRandomizeShadow] = RandomizeShadowCommand;
  t[ItemShowRPShadows] = ShowRpShadowsCommand;
  t[ItemDisplayRPBumps] = DisplayRpBumpsCommand;
  t[ItemTextureIntoObject] = TextureIntoObjectCommand;
  t[ItemMakeDeformationJoined] = MakeDeformationJoinedCommand;
  t[ItemDoDisplacement] = DoDisplacementCommand;
  t[ItemTesselateSelectedPart] = TesselateSelectedPartCommand;
  t[ItemCropFaces] = CropFacesCommand;
  t[ItemCropFront] = CropFrontCommand;
  t[ItemTesselateInnerAndIntersected] = TesselateMarkedCommand;
  t[ItemMakeSerie] = MakeSerieCommand;
  t[ItemProcessOptimization] = ProcessOptimizationCommand;
  t[ItemShowOctalTree] = ShowOctalTreeCommand;
  return t;
}

}  // namespace

// The builder is constexpr and the entries are function addresses, so the table is filled at
// compile time and can be used during the start-up of other globals.
const std::array<MenuCommand, kMenuItemCount + 1> kMenuCommands = BuildCommandTable();
