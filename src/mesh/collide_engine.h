// The collided-edge engine behind collideEdges and the protruding-part selection: the sorted
// face list, the search of every edge through it on worker threads, and what a hit records.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/inside_ops.h"

// The faces taken into account, ascending by round(min x * 10000 + 40000) of their corners.
// The list order decides which face an edge meets "first".
struct CollisionFaceList {
  std::vector<Face> corners;     // the face's three vertex indices
  std::vector<int32_t> face;     // its index in the mesh
};

// All usable faces with finite corners, or only those of `chunk` (when it is not -1).
CollisionFaceList BuildCollisionFaceList(const Mesh& mesh, int32_t chunk);

// A move of one vertex found by a smoothing mode; vertex -1 when the edge moves nothing.
struct EdgeMove {
  int32_t vertex = -1;
  Vec3 position{};
};

// Where the engine leaves its findings; which fields are filled depends on the mode.
struct CollisionFindings {
  std::vector<uint8_t> bits;       // marking, split and chunk modes: one bit per edge
  std::vector<int32_t> hitEntry;   // split mode: list position of the face an edge crosses, -1
  std::vector<EdgeMove> moves;     // smoothing modes: one per edge
};

// Runs the search of every edge against the list. Edges are spread over min(jobs, 31) threads
// when the list holds more than 400 faces, on the calling thread otherwise. For each edge the
// face it meets first (lowest list position among the faces it passes through that share no
// vertex with it) decides what is recorded. Returns the number of collided edges.
int32_t RunCollisionEngine(const Mesh& mesh, const CollisionFaceList& list, CollideMode mode,
                           int jobs, CollisionFindings& findings);
