// Cleaning the inside of the object and the places where its parts run into each other: faces
// and vertices that no direction shows, T-junction cracks, edges that pass through faces
// (marked, smoothed back or used to split the faces they cross) and the protruding parts a
// drag selects. Each operation lives in its own source file.
//
// The visibility operations and the collided-edge engine spread their work over `jobs` worker
// threads; the results do not depend on the number of threads.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/mesh.h"

// ---- visibility (remove_inside_faces.cpp, mark_inside_vertices.cpp) ----

// The object, kept in the unit box, is drawn into a private square raster of this many pixels
// a side from a fixed set of directions: turned, scaled by 0.49 of the side and moved to the
// raster's middle. (Tests pass a smaller side to keep their renders cheap.)
constexpr int kVisibilityRaster = 1000;

// Keeps only the faces that the face-number raster shows from at least one of the sampled
// directions (all three byte angles in steps of 32), in their order. The four direction groups
// run on up to `jobs` threads (at most four). Returns the number of faces removed; with none
// seen or none hidden the mesh is left as it was. The caller removes unused vertices and
// recomputes. Shows "Remove inside faces..".
int32_t removeInsideFaces(Mesh& mesh, int jobs, const MeshHooks& hooks = {},
                          int raster = kVisibilityRaster);

// Marks of the inside-vertex search.
struct InsideVertexMarks {
  std::vector<uint8_t> bits;  // one bit per vertex
  int32_t count = 0;          // vertices whose bit is clear
};

constexpr int32_t kWholeObject = -1;

// With chunk = kWholeObject: a vertex's bit is set when it is seen from at least one of the
// sampled directions (byte angles in steps of 24), so a clear bit marks an inside vertex.
// With a chunk number: only that chunk's faces are drawn; every bit starts set and a vertex
// seen from some direction has it cleared. The chunk's own vertices count as seen where the
// chunk shows their own surface; every other vertex counts as seen where the chunk does not
// hide it. So afterwards a set bit marks a chunk vertex that the chunk hides from itself, or
// another vertex enclosed by the chunk. count is the number of clear bits either way. A chunk
// number out of range gives no marks (empty bits). Shows "Mark inside vertices..".
InsideVertexMarks markInsideVertices(const Mesh& mesh, int32_t chunk, int jobs,
                                     const MeshHooks& hooks = {}, int raster = kVisibilityRaster);

// Stores the marks in the mesh (insideVertexBits, insideVertexCount) for the chunk they were
// made for, replacing earlier ones.
void installInsideVertexMarks(Mesh& mesh, InsideVertexMarks&& marks, int32_t chunk);

// True when the mesh holds inside-vertex marks of the given kind (whole object, or the chunk
// mode with any chunk) that still cover every vertex.
bool hasWholeObjectInsideMarks(const Mesh& mesh);
bool hasChunkInsideMarks(const Mesh& mesh);

// ---- removals by marks (remove_inner_faces.cpp, remove_uncrossed_inside_faces.cpp) ----

// Deletes (marks with -1) every face whose three corners are inside vertices of whole-object
// marks. Returns the number deleted; nothing happens without such marks. The caller compacts,
// removes unused vertices and recomputes in place.
int32_t removeAllInnerFaces(Mesh& mesh);

// Deletes every face of the chunk whose three corners still have their bit set in chunk-mode
// marks. Returns the number deleted; nothing happens without chunk-mode marks or for a chunk
// number out of range. The caller compacts, removes unused vertices and recomputes.
int32_t deleteInnerFacesOfChunk(Mesh& mesh, int32_t chunk);

// For each inside vertex v (whole-object marks) in ascending order, walks the faces around v in
// index order and deletes them (v, v, v) until it meets a face with a collided side
// (collidedEdgeBits), which ends the walk for v. Needs both kinds of marks; returns the number
// of faces deleted and compacts the faces when there are any. The caller removes unused
// vertices and recomputes in place.
int32_t removeUncrossedInsideFaces(Mesh& mesh);

// ---- cracks (remove_cracks.cpp) ----

// Closes T-junctions: every edge along which another vertex of an edge at one of its ends lies
// is split there once per run; the first face with that edge becomes two faces through the
// vertex, wound as the face they replace. Returns the number of faces added (0: the mesh is
// unchanged); the faces are compacted, the caller recomputes. Shows "Remove cracks..".
int32_t removeCracks(Mesh& mesh, const MeshHooks& hooks = {});

// ---- collided edges (collide_edges.cpp, intersect_segment_triangle.cpp) ----

// Two-sided segment-triangle test from `origin` along the unit `direction` over `length`.
// On a hit returns true and the distance along the segment in t. A segment parallel to the
// face misses; so does one that only touches it at its start.
bool intersectSegmentTriangle(const Vec3& origin, const Vec3& direction, float length,
                              const Vec3& v0, const Vec3& v1, const Vec3& v2, float& t);

enum CollideMode : int {
  kCollideMark = 0,         // mark collided edges in collidedEdgeBits
  kCollideSmoothInner = 1,  // move the endpoint behind the crossed face back to it
  kCollideSmoothLoose = 2,  // move the less surrounded endpoint back to the crossed face
  kCollideSplit = 3,        // split every crossed face at the crossing point
  kCollideChunk = 4,        // mark edges that cross faces of one chunk
};

// How far short of the crossed face a moved endpoint stops.
constexpr float kSmoothStandOff = 0.008889f;

// An edge collides when it passes through a face that shares no vertex with it. By mode:
//  kCollideMark, kCollideChunk: collidedEdgeBits (allocated here, one bit per edge) and
//    collidedEdgeCount become the collided edges (in chunk mode only faces of `chunk` count);
//    returns the count.
//  kCollideSmoothInner, kCollideSmoothLoose: moves one endpoint of each collided edge next to
//    the first face it crosses; when several edges move one vertex the last edge in order
//    wins. Returns the number of vertices moved; the caller recomputes when it is not 0.
//  kCollideSplit: each crossed face is replaced by three faces through the crossing point of
//    the first edge crossing it (at most one split per face); the collided-edge marks are
//    released. Returns the number of faces split; the emptied faces stay until the caller's
//    recompute.
// Edges are spread over `jobs` threads (at most 31) when more than 400 faces take part. Shows
// "Smooth inside edges.." in the smoothing modes and "Collided edges detecting.." otherwise.
int32_t collideEdges(Mesh& mesh, CollideMode mode, int32_t chunk, int jobs,
                     const MeshHooks& hooks = {});

// Drops the collided-edge marks (none afterwards).
void releaseCollidedEdgeMarks(Mesh& mesh);
// Drops the inside-vertex marks (none afterwards).
void releaseInsideVertexMarks(Mesh& mesh);

// ---- protruding parts (select_protruding_parts.cpp) ----

// The view raster the selection draws into: depth and pick value per pixel, rows of `width`.
struct PickRaster {
  float* depth = nullptr;
  int32_t* pick = nullptr;
  int32_t width = 0, height = 0;
};

// The vertices of the selected parts and their positions at selection time.
struct ProtrudingSelection {
  std::vector<int32_t> indices;
  std::vector<Vec3> positions;
};

// Draws every face at its viewVertices position into the raster (depth cleared to 60000.1,
// pick values to -1, then face numbers) and takes the chunk of the face under `mouse`. Then,
// chunk by chunk as the list grows, every edge crossing a listed chunk's faces that lies on the
// dragged side of the pointer (along the drag's main axis, from `dragStart` to `mouse`) adds
// the chunk whose vertex run holds it. The result is every vertex of the listed chunks' runs,
// in list order. Needs more than one chunk with vertex runs (optimiseChunks) and view
// positions; returns false and leaves `out` alone otherwise or when no face is under the
// pointer. The mesh's own collided-edge marks are not touched.
bool selectProtrudingParts(const Mesh& mesh, const PickRaster& raster, int32_t mouseX,
                           int32_t mouseY, int32_t dragStartX, int32_t dragStartY, int jobs,
                           ProtrudingSelection& out);
