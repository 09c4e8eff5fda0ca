/*
 * Builds the start states in three steps whose order matters little but whose result must match
 * the initialState column of MenuItems: all bytes zero, then 255 for the action items, then the
 * few values that do not start at index 0.
 */
#include "menu/menu_states.h"

MenuStates InitialMenuStates() {
  // Starts with all bytes zero. Items without values that are not in the list below, such as
  // ItemRandomLights, keep that 0.
  MenuStates m;
  // Items with values start at their first value unless listed below; action items hold 255.
  for (int item : {ItemZoomIn, ItemZoomOut, ItemDoDisplacement, ItemTesselateSelectedPart,
                   ItemRemoveUnusedVertices, ItemMergeVertices, ItemRemoveInsideFaces,
                   ItemSmoothInsideEdges, ItemCropFaces, ItemCropFront, ItemSmoothInsideEdges2,
                   ItemTesselateInnerAndIntersected, ItemRemoveInsideWithoutIntersected,
                   ItemRemoveDummyTriangles, ItemRemoveCracks, ItemTexturePlus, ItemTextureMinus,
                   ItemFixNormalVector, ItemMakeSerie, ItemSortChunks, ItemMakeDeformationJoined,
                   ItemProcessOptimization, ItemRemoveAllInner, ItemTesselateEdgeTriangle,
                   ItemOpenNew, ItemOpenJoin})
    m[item] = kActionState;
  m[ItemMotionBlur] = 1;          // "off"
  m[ItemBackfaceCulling] = 1;     // "off"
  m[ItemSetTesselateArea] = 1;    // "off"
  m[ItemFactorTolerance] = 1;     // "2"
  m[ItemSplineSegmentsCount] = 2; // "8"
  m[ItemZCoordinateChunkCare] = 1;// "on"
  m[ItemTesselateTarget] = 1;     // "whole object"
  m[ItemRunStop] = 1;             // "run"
  return m;
}
