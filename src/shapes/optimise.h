// Local repairs of the mesh, one pass over every vertex's fan of faces: filling small holes,
// evening out stretched fans, pulling vertices toward their nearest neighbour and removing
// faces where three or more meet at one edge.
#pragma once

#include <cstdint>

#include "mesh/mesh.h"

// The first byte of the mode selects the repair.
constexpr ModeTag kOptimiseFillHoles = MakeTag("h");
constexpr ModeTag kOptimiseDeform = MakeTag("m");
constexpr ModeTag kOptimiseShortestEdge = MakeTag("e");
constexpr ModeTag kOptimiseClenched = MakeTag("cc");

// The mode of "select optimization" state 0 to 3 ("fill holes", "deform geometry", "decrease
// shortest edge", "remove clenched triangles").
ModeTag optimisationMode(int selectState);

// Bounds of one run's work lists; further candidates in the same run are ignored.
constexpr int kMaxFilledFaces = 4501;
constexpr int kMaxClenchedPairs = 1991;

// Runs the repair once. For every vertex v in ascending order whose fan (the faces around it;
// with chunk >= 0 only the faces of that chunk) has more than two faces, the neighbours along
// an odd number of fan faces are its rim ("single") neighbours:
//  - "h": a vertex with exactly two rim neighbours n1 < n2 gets the face (n2, n1, v), once per
//    set of three vertices; the added faces go before the old ones.
//  - "e": a vertex without rim neighbours moves halfway to its nearest neighbour.
//  - "m": a vertex without rim neighbours steps along the longer side of each lopsided fan
//    triangle while that raises the smallest triangle measure of its fan.
//  - "c": for every neighbour met three times in a row in the sorted neighbour list (an edge of
//    three or more faces), one face at that edge is removed when its other edges show it to
//    be the odd one out; removed faces are marked deleted.
// Returns the number of changes (faces added, vertices moved, faces removed); 0 means the mesh
// is unchanged. The caller compacts, removes unused vertices and recomputes.
int32_t Optimise(Mesh& mesh, ModeTag mode, int32_t chunk);

// "process optimization" (chunk < 0) and the chunk command "change geometry of chunk": the
// repair, then compactFaces, removeUnusedVertices and recomputeMesh. Returns the changes;
// with none the mesh is left as it was.
int32_t optimiseCommand(Mesh& mesh, ModeTag mode, int32_t chunk, const MeshHooks& hooks = {});
