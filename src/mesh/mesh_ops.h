// The operations on the Mesh: allocation, compaction, normalisation, the recompute sequences,
// normals, vertex cleanup, chunks and the edge table. Each lives in its own source file.
//
// Every operation treats a face that has an index outside 0..vertexCount-1 as deleted: it is
// never followed into the vertex arrays, and the next compactFaces drops it.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/mesh.h"
#include "mesh/vector_math.h"

constexpr ModeTag kTagAlla = MakeTag("alla");  // allocateMesh: also new vertices and faces
constexpr ModeTag kTagFrea = MakeTag("frea");  // releaseMesh: everything
constexpr ModeTag kTagNotp = MakeTag("notp");  // releaseMesh: all but vertices and faces
constexpr ModeTag kTagFirs = MakeTag("firs");  // recomputeMesh: derived arrays just allocated
constexpr ModeTag kTagOcen = MakeTag("ocen");  // normaliseBounds: centre only
constexpr ModeTag kTagMax = MakeTag("max");    // normaliseBounds: measure only

// Spare room beyond the counts when this code allocates the arrays; besides headroom for
// builders it gives the slack that 16-byte loads of 12-byte elements need.
constexpr int kVertexSpare = 440;
constexpr int kFaceSpare = 465;
constexpr int kDerivedSpare = 400;

// True when all three indices of f lie in 0..vertexCount-1.
inline bool faceInRange(const Face& f, int32_t vertexCount) {
  return uint32_t(f.a) < uint32_t(vertexCount) && uint32_t(f.b) < uint32_t(vertexCount) &&
         uint32_t(f.c) < uint32_t(vertexCount);
}

// True when the face is in range and not deleted (no two equal indices).
inline bool faceUsable(const Face& f, int32_t vertexCount) {
  return faceInRange(f, vertexCount) && f.a != f.b && f.b != f.c && f.a != f.c;
}

// Shows a progress text through the hooks, if anyone listens.
inline void ShowMeshProgress(const MeshHooks& hooks, const char* text) {
  if (hooks.progress) hooks.progress(text);
}

// ---- allocation (mesh_alloc.cpp) ----

// Tag 0 allocates the derived arrays (face and vertex normals, the three per-frame arrays,
// edges, texture coordinates) zero-filled for the current counts; "alla" first allocates new
// vertices and faces as well. Set the counts before calling.
void allocateMesh(Mesh& mesh, ModeTag tag);

// "frea" releases vertices, faces, the derived arrays and chunkOfFace; "notp" the same except
// vertices and faces. Counts are left alone.
void releaseMesh(Mesh& mesh, ModeTag tag);

// Brings the counts inside the arrays that hold them (never negative, never past the end), so
// that no later step can read beyond an array because of a bad count.
void clampMeshCounts(Mesh& mesh);

// ---- compaction and bounds ----

// Drops deleted faces (two equal indices, or any index outside 0..vertexCount-1, or a corner at
// a non-finite position) and keeps the others in their order; faceCount becomes the number
// kept. Face normals and chunk numbers are not moved.
void compactFaces(Mesh& mesh);

// The box of a point set and the normalisation applied to it.
struct Bounds {
  Vec3 max{}, min{}, centre{};
  float halfExtent = 0;  // largest half-extent over x, y and z
  float factor = 0;      // the scale applied after centring
};

// Measures the box of `count` points. With "max" that is all. Otherwise the points are moved so
// that the box centre is the origin and, unless the tag is "ocen", scaled by 1 / halfExtent so
// the largest half-extent becomes 1. When all points coincide (half-extent 0) they are only
// centred (factor 1). A count of 0 changes nothing and returns an empty box.
Bounds normaliseBounds(Vec3* points, int count, ModeTag tag);

// ---- recompute (recompute.cpp) ----

// Rebuilds all derived data after the geometry changed: compaction, unused vertices,
// reallocation of the derived arrays (skipped with "firs"), normalisation into the unit box,
// face and vertex normals, chunks, compaction again, faces sorted by chunk, the edge table and
// the texture coordinates of the hooks.
void recomputeMesh(Mesh& mesh, ModeTag tag = 0, const MeshHooks& hooks = {});

// The same rebuild without reallocating, for operations that only delete elements or move
// vertices.
void recomputeMeshInPlace(Mesh& mesh, const MeshHooks& hooks = {});

// ---- normals ----

// Fills faceNormals with the unit normal (b - a) x (c - a) of every face. A face of zero area
// (or a deleted one) gets (0, 0, 0): it has no direction, adds nothing to the vertex normals and
// counts as neither front- nor back-facing. Shows "Calculating normals ..".
void computeFaceNormals(Mesh& mesh, const MeshHooks& hooks = {});

// Fills vertexNormals with the unit sum of the unit normals of the faces around each vertex
// (once per corner; no weighting). A vertex whose sum is zero gets (0, 0, 0).
void computeVertexNormals(Mesh& mesh);

// The "fix normal vector" command for one direction: looks at the object from the rotation
// given by three bytes of `randomWord` (bits 8-15 yaw, 0-7 pitch, 24-31 roll) and swaps the
// first two indices of every face that is visible with all faces drawn but hidden once faces
// turned away from the viewer are left out. The caller recomputes afterwards.
void fixNormalVectors(Mesh& mesh, uint32_t randomWord);

// ---- vertex cleanup ----

// Keeps only the vertices that some face uses, in their order, renumbering the face indices.
// Works on any face and vertex arrays (the mesh's or a builder's): replaces `vertices` with a
// new compact array and returns the new vertex count. Faces with an index out of range are
// left untouched (they stay deleted). Shows "Remove unused vertices..".
int32_t removeUnusedVertices(MeshArray<Face>& faces, int32_t faceCount,
                             MeshArray<Vec3>& vertices, int32_t vertexCount,
                             const MeshHooks& hooks = {});
// The same on the mesh; stores the new vertexCount.
int32_t removeUnusedVertices(Mesh& mesh, const MeshHooks& hooks = {});

// Switches of mergeVertices.
constexpr uint32_t kMergeChunkGiven = 1;         // only vertices of `chunk` take part
constexpr uint32_t kMergeChunkOfEachVertex = 2;  // a vertex merges only inside its chunk's run
constexpr uint32_t kMergeObjectFrame = 4;        // compare object-frame positions (see below)

struct MergeSettings {
  float positionTolerance = 2;      // t, in the units of the compared positions
  Vec3 normalTolerance{0, 0, 0};    // per component
  bool useZ = true;                 // compare z as well as x and y
  uint32_t flags = 0;
  int32_t chunk = 0;                // with kMergeChunkGiven
  float area[4] = {0, 0, 0, 0};     // x0, y0, x1, y1 in view pixels; x0 <= x < x1, y0 <= y < y1
  Mat3 scaledViewRotation{};        // with kMergeObjectFrame: the view rotation scaled by zoom
  float zoom = 1;
};

// The settings of the "merge vertices" command from the zero-based value indices of
// "2 factor - tolerance" and "1 factor - displacement" and the state of "Z coordinate & chunk
// care" (0 "off", 1 "on", 2 "chunk"). The area is left for the caller to fill.
MergeSettings mergeSettingsFromStates(int toleranceIndex, int displacementIndex, int zCareState);

// Lets each vertex, in ascending order, absorb the other vertices inside the area whose
// positions lie within t of it (p_i - t <= p_j < p_i + t on every compared axis) and whose
// normals lie within the normal tolerance (n_i - tol < n_j <= n_i + tol per component): their
// face slots take the absorbing vertex, which keeps its own position. Positions are the
// current viewVertices (with kMergeObjectFrame: the vertices turned back by the inverse view
// rotation, written into viewVertices, and the area -0.9 <= x, y < 0.9); normals are the
// current viewVertexNormals. Ends by removing the absorbed vertices. Shows
// "Remove redundant vertices..".
void mergeVertices(Mesh& mesh, const MergeSettings& settings, const MeshHooks& hooks = {});

// ---- chunks (chunks.cpp) ----

// The vertex-to-face incidence table: the faces around vertex v are
// faceOfRecord[firstRecord[v]] .. faceOfRecord[firstRecord[v + 1] - 1], ascending.
struct IncidenceTable {
  std::vector<int32_t> firstRecord;   // vertexCount + 1 entries
  std::vector<int32_t> faceOfRecord;  // one per corner
};

// Compacts faces, removes unused vertices and builds the incidence table.
IncidenceTable buildIncidence(Mesh& mesh, const MeshHooks& hooks = {});

// Numbers the chunks (groups of faces connected through shared vertices) in the order of their
// lowest face and stores chunkOfFace and chunkCount. Compacts faces and removes unused vertices
// first. When `incidence` is given, the incidence table is handed back through it.
void detectChunks(Mesh& mesh, const MeshHooks& hooks = {}, IncidenceTable* incidence = nullptr);

// Reorders faces, faceNormals and chunkOfFace by chunk number and builds `chunks` (faceCount
// and faceStart of each chunk, vertex runs 0). Does nothing with one chunk or fewer.
void sortFacesByChunk(Mesh& mesh);

// Rebuilds the chunk records from the runs of equal numbers in chunkOfFace (faceCount and
// faceStart; vertex runs 0) and sets largestChunkFaces to the longest run.
void recountChunkRuns(Mesh& mesh);

// Regroups the vertices chunk by chunk (faces must be sorted by chunk) and fills vertexCount
// and vertexStart of every chunk record. Does nothing with one chunk or fewer. Shows
// "Optimize chunks..".
void optimiseChunks(Mesh& mesh, const MeshHooks& hooks = {});

// Chunk operations (chunk_operations.cpp). Each marks or adds faces; the caller then runs
// compactFaces, removeUnusedVertices and recomputeMesh. A chunk number out of range matches no
// face.

// Marks every face of the chunk deleted (0, 0, 0).
void deleteChunk(Mesh& mesh, int32_t chunk);
// Reverses the winding of every face of the chunk (swaps the first two indices).
void invertChunk(Mesh& mesh, int32_t chunk);
// Marks one face deleted (0 in its first two indices); ignored unless 0 <= face < faceCount.
void removeFace(Mesh& mesh, int32_t face);
// Appends a copy of the chunk mirrored across the plane through the view's vertical axis at
// the view centre. Needs faces sorted by chunk and the current viewVertices; viewRotation is
// the unscaled view rotation and zoom its scale. The vertices come back in object space
// divided by zoom, a uniform scale the following recompute removes.
void mirrorChunk(Mesh& mesh, int32_t chunk, const Mat3& viewRotation, float zoom, float centreX,
                 float centreY);

// ---- edge table (edge_table.cpp) ----

// Builds the unique edges chunk by chunk (each ascending by first, then second index), the
// border bits (edges of only one face of their chunk) and largestChunkFaces. Shows
// "Calculating edges ..".
void buildEdgeTable(Mesh& mesh, const MeshHooks& hooks = {});

// ---- command sequences (mesh_commands.cpp) ----

// "remove unused vertices": removeUnusedVertices, compactFaces, recomputeMeshInPlace.
void removeUnusedVerticesCommand(Mesh& mesh, const MeshHooks& hooks = {});
// "remove dummy triangles": compactFaces, removeUnusedVertices, recomputeMeshInPlace.
void removeDummyTrianglesCommand(Mesh& mesh, const MeshHooks& hooks = {});
// "merge vertices" and "merge vertices in chunk": mergeVertices, recomputeMeshInPlace.
void mergeVerticesCommand(Mesh& mesh, const MergeSettings& settings, const MeshHooks& hooks = {});
// "sort chunks": compactFaces, removeUnusedVertices, sortFacesByChunk, optimiseChunks,
// buildEdgeTable and the texture coordinates of the hooks.
void sortChunksCommand(Mesh& mesh, const MeshHooks& hooks = {});
// What follows invertChunk, mirrorChunk, deleteChunk and removeFace from the menu:
// compactFaces, removeUnusedVertices, recomputeMesh.
void finishChunkEdit(Mesh& mesh, const MeshHooks& hooks = {});
