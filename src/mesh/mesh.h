// The one current object: a triangle mesh in flat arrays plus everything derived from it.
//
// Arrays are vectors sized to their capacity (count + spare room); the counts say how much of
// each is in use. The spare room also gives the 4 bytes of slack that 16-byte loads of 12-byte
// elements need. The big ones are MeshArrays, whose fresh memory is untouched zero pages.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "mesh/page_array.h"

struct Vec3 {
  float x, y, z;
};

// Three vertex indices; the front side is the one (b - a) x (c - a) points to. A face is deleted
// by writing -1 into all three indices or by making two of them equal.
struct Face {
  int32_t a, b, c;
};

// A unique edge: two vertex indices, the smaller first.
struct Edge {
  int32_t a, b;
};

struct ChunkRecord {
  int32_t faceCount, vertexCount, vertexStart, faceStart;
};

struct TexCoord {
  float u, v;
};

struct TexCoord16 {
  int16_t u, v;
};

// A short word packed into 32 bits, first character in the lowest byte; it selects the
// variant of an operation ("alla", "frea", "notp", "firs", "ocen", "max", ...).
using ModeTag = uint32_t;

constexpr ModeTag MakeTag(std::string_view word) {
  ModeTag tag = 0;
  for (size_t i = 0; i < word.size() && i < 4; ++i)
    tag |= ModeTag(uint8_t(word[i])) << (8 * i);
  return tag;
}

struct Mesh {
  int32_t vertexCount = 0;
  int32_t faceCount = 0;
  MeshArray<Vec3> vertices;
  MeshArray<Face> faces;

  MeshArray<Vec3> faceNormals;        // unit normal per face
  MeshArray<Vec3> vertexNormals;      // unit normal per vertex
  MeshArray<Vec3> viewVertices;       // per frame: view pixels (x, y) and depth
  MeshArray<Vec3> viewVertexNormals;  // per frame: vertex normals after the view rotation
  MeshArray<Vec3> viewFaceNormals;    // per frame: face normals after the view rotation
  MeshArray<TexCoord> vertexUV;       // texture coordinates (u = column, v = row)
  MeshArray<TexCoord16> vertexUV16;   // the same, rounded

  MeshArray<Edge> edges;  // unique edges, grouped by chunk
  int32_t edgeCount = 0;
  std::vector<uint8_t> borderEdgeBits;  // bit i: edge i belongs to one face of its chunk only

  std::vector<uint16_t> chunkOfFace;
  int32_t chunkCount = 0;
  int32_t largestChunkFaces = 0;
  std::vector<ChunkRecord> chunks;  // only filled when chunkCount > 1

  // Marks of the inside-vertex search and the collided-edge detection; "absent" until run.
  bool hasInsideVertexBits = false;
  std::vector<uint8_t> insideVertexBits;
  int32_t insideVertexCount = 0;
  int32_t insideVertexChunk = -1;  // the chunk the marks were made for; -1: the whole object
  bool hasCollidedEdgeBits = false;
  std::vector<uint8_t> collidedEdgeBits;
  int32_t collidedEdgeCount = 0;

  std::vector<int32_t> octreeFaceCounts;
};

// Bit arrays number bit i as bit (i mod 8) of byte (i div 8).
inline bool TestBit(const std::vector<uint8_t>& bits, size_t i) {
  return i / 8 < bits.size() && (bits[i / 8] >> (i % 8)) & 1;
}
inline void SetBit(std::vector<uint8_t>& bits, size_t i) { bits[i / 8] |= uint8_t(1u << (i % 8)); }

// What long mesh operations report while they run (the shell shows it in the status strip),
// and the texture-coordinate step that ends every recompute (it depends on view settings that
// the mesh code does not know). Either may be empty.
struct MeshHooks {
  std::function<void(const char* text)> progress;
  std::function<void(Mesh& mesh)> textureCoordinates;
};
