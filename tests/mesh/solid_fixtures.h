// Boxes and loose triangles built in code for the tests of the inside, crack and collision
// operations.
#pragma once

#include <map>
#include <tuple>
#include <vector>

#include "mesh/mesh_ops.h"

struct MeshBuilder {
  std::vector<Vec3> vertices;
  std::vector<Face> faces;

  int32_t Vertex(Vec3 p) {
    vertices.push_back(p);
    return int32_t(vertices.size()) - 1;
  }
  void Triangle(int32_t a, int32_t b, int32_t c) { faces.push_back({a, b, c}); }

  // A closed box from lo to hi, each side an n x n grid of quads split into two triangles,
  // every face wound outward, neighbouring sides sharing their vertices. `skipSide` (0 -x,
  // 1 +x, 2 -y, 3 +y, 4 -z, 5 +z) leaves one side open.
  void Box(Vec3 lo, Vec3 hi, int n = 1, int skipSide = -1) {
    std::map<std::tuple<int, int, int>, int32_t> at;
    auto point = [&](int i, int j, int k) {
      const auto key = std::make_tuple(i, j, k);
      auto it = at.find(key);
      if (it != at.end()) return it->second;
      const Vec3 p{lo.x + (hi.x - lo.x) * float(i) / float(n), lo.y + (hi.y - lo.y) * float(j) / float(n),
                   lo.z + (hi.z - lo.z) * float(k) / float(n)};
      return at[key] = Vertex(p);
    };
    // Per side: the fixed axis and its grid value, then the u and v axes with u x v outward.
    const int sides[6][4] = {{0, 0, 2, 1}, {0, n, 1, 2}, {1, 0, 0, 2},
                             {1, n, 2, 0}, {2, 0, 1, 0}, {2, n, 0, 1}};
    for (int s = 0; s < 6; ++s) {
      if (s == skipSide) continue;
      auto corner = [&](int u, int v) {
        int c[3];
        c[sides[s][0]] = sides[s][1];
        c[sides[s][2]] = u;
        c[sides[s][3]] = v;
        return point(c[0], c[1], c[2]);
      };
      for (int u = 0; u < n; ++u)
        for (int v = 0; v < n; ++v) {
          const int32_t p00 = corner(u, v), p10 = corner(u + 1, v), p11 = corner(u + 1, v + 1),
                        p01 = corner(u, v + 1);
          Triangle(p00, p10, p11);
          Triangle(p00, p11, p01);
        }
    }
  }

  // The mesh holding exactly these vertices and faces, derived arrays allocated.
  Mesh Build() const {
    Mesh m;
    m.vertexCount = int32_t(vertices.size());
    m.faceCount = int32_t(faces.size());
    allocateMesh(m, kTagAlla);
    std::copy(vertices.begin(), vertices.end(), m.vertices.begin());
    std::copy(faces.begin(), faces.end(), m.faces.begin());
    return m;
  }
};

// Triangle T = (0, 1, 2) in the plane z = 0; triangle S = (3, 4, 0) stands across it, its side
// 3-4 passing through T at (0.3, 0.3, 0). S shares vertex 0 with T, so no other edge crosses.
inline MeshBuilder EdgeThroughTriangle() {
  MeshBuilder b;
  b.Vertex({0, 0, 0});
  b.Vertex({1, 0, 0});
  b.Vertex({0, 1, 0});
  b.Vertex({0.3f, 0.3f, -1});
  b.Vertex({0.3f, 0.3f, 1});
  b.Triangle(0, 1, 2);
  b.Triangle(3, 4, 0);
  return b;
}

// A T-junction: triangle `top` over side 1-2 meets two lower
// triangles that share vertex 4, the middle of side 1-2.
inline MeshBuilder TJunction(Face top = {0, 1, 2}) {
  MeshBuilder b;
  b.Vertex({0, 1, 0});   // 0 apex
  b.Vertex({-1, 0, 0});  // 1
  b.Vertex({1, 0, 0});   // 2
  b.Vertex({0, -1, 0});  // 3
  b.Vertex({0, 0, 0});   // 4 on side 1-2
  b.faces.push_back(top);
  b.Triangle(1, 3, 4);
  b.Triangle(4, 3, 2);
  return b;
}

// Four boxes along x, built in this order: A runs into B, B into C, and D stands apart. The
// crossings keep clear of the face diagonals.
inline MeshBuilder ChainOfBoxes() {
  MeshBuilder b;
  b.Box({0, 0, 0}, {1, 2, 2});
  b.Box({0.8f, 0.3f, 1.1f}, {1.8f, 0.9f, 1.7f});
  b.Box({1.6f, 0.35f, 1.4f}, {2.6f, 0.5f, 1.6f});
  b.Box({4, 0, 0}, {5, 1, 1});
  return b;
}

// Chunks, faces sorted by chunk and the edge table, without moving any vertex (no
// normalisation), so tests can name positions as they built them.
inline void PrepareTopology(Mesh& m) {
  detectChunks(m);
  sortFacesByChunk(m);
  buildEdgeTable(m);
}

// The index of edge (a, b) in the edge table, or -1.
inline int32_t FindEdge(const Mesh& m, int32_t a, int32_t b) {
  if (a > b) std::swap(a, b);
  for (int32_t e = 0; e < m.edgeCount; ++e)
    if (m.edges[size_t(e)].a == a && m.edges[size_t(e)].b == b) return e;
  return -1;
}

// True when every face index lies inside the vertices and the counts inside the arrays.
inline bool IndicesInRange(const Mesh& m) {
  if (m.faceCount < 0 || size_t(m.faceCount) > m.faces.size() || m.vertexCount < 0 ||
      size_t(m.vertexCount) > m.vertices.size())
    return false;
  for (int32_t f = 0; f < m.faceCount; ++f)
    if (!faceInRange(m.faces[size_t(f)], m.vertexCount)) return false;
  for (int32_t e = 0; e < m.edgeCount; ++e)
    if (!faceInRange({m.edges[size_t(e)].a, m.edges[size_t(e)].b, 0}, m.vertexCount)) return false;
  return true;
}
