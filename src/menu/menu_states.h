// The state byte of every menu item, indexed by item number (1 to 76; index 0 is unused).
// 255 marks an action item; any other value is the index of the item's current value.
// Every part of the program reads its settings from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The numbers index both MenuStates and MenuItems, so renumbering an item means moving its table
// row and changing MenuOrder too. They are not panel positions: item 35 stands at position 29. The
// enum is unscoped so that its names convert to int as an index.
enum MenuItemNumber : int {
  ItemRotaryAxle = 1,
  // Uses the on/off order, so state 0 means on; ItemBackfaceCulling and ItemSetTesselateArea do
  // the same.
  ItemMotionBlur = 2,
  ItemZoomIn = 3,
  ItemZoomOut = 4,
  ItemTextureMapping = 5,
  ItemRandomLights = 6,
  ItemDisplayingModel = 7,
  ItemBumpsMode = 8,
  ItemTextureContent = 9,
  ItemSelectSaveFormat = 10,
  ItemProcessSave = 11,
  ItemBackfaceCulling = 12,
  ItemDoDisplacement = 13,
  ItemTesselateSelectedPart = 14,
  ItemSetCurrentObject = 15,
  ItemRandomizeShadow = 16,
  ItemEditMesh = 17,
  ItemSetTesselateArea = 18,
  ItemSetTransparentColor = 19,
  ItemFactorDisplacement = 20,
  ItemSelectBezierObject = 21,
  ItemFactorTolerance = 22,
  ItemEditBezierObject = 23,
  ItemSetPartToTesselate = 24,
  ItemSetSpeed = 25,
  ItemRemoveUnusedVertices = 26,
  ItemSplineObject = 27,
  ItemSplineSegmentsCount = 28,
  ItemSelectCurveType = 29,
  ItemShatterEffect = 30,
  ItemChoosePartToEdit = 31,
  ItemMergeVertices = 32,
  ItemDrawNormalVectors = 33,
  ItemZCoordinateChunkCare = 34,
  ItemRemoveInsideFaces = 35,
  ItemMarkIntersectedEdges = 36,
  ItemSmallTextureMode = 37,
  ItemSmoothInsideEdges = 38,
  ItemCropFaces = 39,
  ItemChunkOrTriangle = 40,
  ItemCropFront = 41,
  ItemShowRPShadows = 42,
  ItemSmoothInsideEdges2 = 43,
  ItemTesselateInnerAndIntersected = 44,
  ItemMarkInsideVertices = 45,
  ItemRemoveInsideWithoutIntersected = 46,
  ItemRemoveDummyTriangles = 47,
  ItemRemoveCracks = 48,
  ItemTesselateTarget = 49,
  ItemShowChunks = 50,
  ItemTexturePlus = 51,
  ItemTextureMinus = 52,
  ItemFixNormalVector = 53,
  ItemMakeSerie = 54,
  ItemSortChunks = 55,
  ItemSubmitDeformation = 56,
  ItemZeroEditValues = 57,
  ItemRunStop = 58,
  ItemDisplayShadow = 59,
  ItemChooseDeformation = 60,
  ItemDisplayRPBumps = 61,
  ItemMakeDeformationJoined = 62,
  ItemDrawValenceEdges = 63,
  ItemTextureIntoObject = 64,
  ItemSelectOptimization = 65,
  ItemProcessOptimization = 66,
  ItemMorph = 67,
  ItemDrawWave = 68,
  ItemRemoveAllInner = 69,
  ItemTesselateEdgeTriangle = 70,
  ItemSketchNewObject = 71,
  ItemShowOctalTree = 72,
  ItemMakeSpheresAnimation = 73,
  ItemOpenNew = 74,
  ItemOpenJoin = 75,
  ItemStickedEdit = 76,
};

// Must equal the highest item number above, because arrays and range checks are sized from it.
constexpr int kMenuItemCount = 76;
// Cannot collide with a value index, as the longest list has 22 names and ends at index 21.
constexpr uint8_t kActionState = 255;

struct MenuStates {
  // The extra element lets item numbers index directly without subtracting 1; the braces set all
  // bytes to 0.
  std::array<uint8_t, kMenuItemCount + 1> state{};

  // Unchecked: the item must be 0 to 76, and a negative number would turn into a huge index.
  uint8_t& operator[](int item) { return state[size_t(item)]; }
  // Returns a copy, so a const MenuStates cannot be changed through it.
  uint8_t operator[](int item) const { return state[size_t(item)]; }
};

// The states every run starts with.
MenuStates InitialMenuStates();
