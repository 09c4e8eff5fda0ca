// Builders of small object files for the reader tests, and a whole-file read.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "mesh/mesh.h"

using Bytes = std::vector<uint8_t>;

inline Bytes ReadTestFile(const std::string& relative) {
  std::ifstream in(std::string(QUARNEL_TEST_DATA) + "/" + relative, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Numbers of `size` bytes; bytes past the eighth are zero.
inline void PutLE(Bytes& b, uint64_t v, int size) {
  for (int i = 0; i < size; ++i) b.push_back(i < 8 ? uint8_t(v >> (8 * i)) : 0);
}
inline void PutBE(Bytes& b, uint64_t v, int size) {
  for (int i = size - 1; i >= 0; --i) b.push_back(i < 8 ? uint8_t(v >> (8 * i)) : 0);
}
inline uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}
inline void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }
inline void Append(Bytes& b, const std::string& text) { b.insert(b.end(), text.begin(), text.end()); }

// A 3DS chunk whose length covers its header and payload.
inline Bytes Chunk3DS(uint16_t id, const Bytes& payload) {
  Bytes b;
  PutLE(b, id, 2);
  PutLE(b, uint32_t(payload.size() + 6), 4);
  Append(b, payload);
  return b;
}

// A named object holding one triangle mesh with the given vertices and faces.
inline Bytes MeshObject3DS(const std::vector<Vec3>& vertices, const std::vector<Face>& faces,
                           const char* name = "obj") {
  Bytes vlist, flist;
  PutLE(vlist, uint32_t(vertices.size()), 2);
  for (const Vec3& v : vertices)
    for (float c : {v.x, v.y, v.z}) PutLE(vlist, Bits(c), 4);
  PutLE(flist, uint32_t(faces.size()), 2);
  for (const Face& f : faces) {
    for (int32_t i : {f.a, f.b, f.c}) PutLE(flist, uint32_t(i), 2);
    PutLE(flist, 0, 2);
  }
  Bytes mesh = Chunk3DS(0x4110, vlist);
  Append(mesh, Chunk3DS(0x4120, flist));
  Bytes object(name, name + std::strlen(name) + 1);
  Append(object, Chunk3DS(0x4100, mesh));
  return Chunk3DS(0x4000, object);
}

// A complete 3DS file with the given named objects inside the editor chunk.
inline Bytes File3DS(std::initializer_list<Bytes> objects) {
  Bytes editor;
  for (const Bytes& o : objects) Append(editor, o);
  return Chunk3DS(0x4D4D, Chunk3DS(0x3D3D, editor));
}

// A binary PLY file: header lines are given whole; data follows "end_header".
inline Bytes PlyFile(const std::string& headerBody, const Bytes& data) {
  Bytes b;
  Append(b, "ply\n" + headerBody + "end_header\n");
  Append(b, data);
  return b;
}

// A big-endian IFF object with a point chunk and a polygon chunk of the given records.
inline Bytes LwoFile(const std::vector<Vec3>& points, const std::vector<std::vector<uint16_t>>& polygons) {
  Bytes pnts, pols;
  for (const Vec3& v : points)
    for (float c : {v.x, v.y, v.z}) PutBE(pnts, Bits(c), 4);
  for (const auto& polygon : polygons) {
    PutBE(pols, uint32_t(polygon.size()), 2);
    for (uint16_t i : polygon) PutBE(pols, i, 2);
    PutBE(pols, 1, 2);  // surface
  }
  Bytes body;
  Append(body, std::string("LWOB"));
  Append(body, std::string("PNTS"));
  PutBE(body, uint32_t(pnts.size()), 4);
  Append(body, pnts);
  Append(body, std::string("POLS"));
  PutBE(body, uint32_t(pols.size()), 4);
  Append(body, pols);
  Bytes file;
  Append(file, std::string("FORM"));
  PutBE(file, uint32_t(body.size()), 4);
  Append(file, body);
  return file;
}
