// Chunk lengths are written in full, so other programs can read the files as well as ours.
#include <algorithm>

#include "files/file_bytes.h"
#include "files/writers.h"
#include "mesh/mesh_ops.h"

namespace {

constexpr int32_t kLimit = 65535;  // 16-bit counts and indices

struct ImageWriter {
  std::vector<uint8_t> bytes;
  size_t Begin(uint16_t id) {
    const size_t at = bytes.size();
    bytes.resize(at + 6);
    WriteU16LE(&bytes[at], id);
    return at;
  }
  void End(size_t chunk) { WriteU32LE(&bytes[chunk + 2], uint32_t(bytes.size() - chunk)); }
  void U16(uint32_t v) {
    bytes.push_back(uint8_t(v));
    bytes.push_back(uint8_t(v >> 8));
  }
  void F32(float f) {
    bytes.resize(bytes.size() + 4);
    WriteF32LE(&bytes[bytes.size() - 4], f);
  }
};

// One named object with its vertices (by mesh index) and its faces in local indices.
void WriteObject(ImageWriter& w, const Vec3* positions, const std::vector<int32_t>& vertices,
                 const std::vector<Face>& faces) {
  const size_t object = w.Begin(0x4000);
  w.bytes.push_back(0);  // empty name
  const size_t mesh = w.Begin(0x4100);
  const size_t vertexList = w.Begin(0x4110);
  w.U16(uint32_t(vertices.size()));
  for (int32_t v : vertices) {
    const Vec3 p = positions[v];
    w.F32(p.x), w.F32(p.y), w.F32(p.z);
  }
  w.End(vertexList);
  const size_t faceList = w.Begin(0x4120);
  w.U16(uint32_t(faces.size()));
  for (const Face& f : faces) w.U16(uint32_t(f.a)), w.U16(uint32_t(f.b)), w.U16(uint32_t(f.c)), w.U16(0);
  w.End(faceList);
  w.End(mesh);
  w.End(object);
}

}  // namespace

std::vector<uint8_t> Build3DSImage(const Mesh& mesh, std::span<const Vec3> positions) {
  const int32_t vertexCount = std::clamp<int32_t>(mesh.vertexCount, 0, int32_t(mesh.vertices.size()));
  const int32_t faceCount = std::clamp<int32_t>(mesh.faceCount, 0, int32_t(mesh.faces.size()));
  // Positions that do not cover the vertices (no frame has run yet) give way to the model.
  const Vec3* source = positions.size() >= size_t(vertexCount) ? positions.data() : mesh.vertices.data();
  ImageWriter w;
  const size_t main = w.Begin(0x4D4D);
  const size_t editor = w.Begin(0x3D3D);

  // When both counts fit 16 bits the mesh is one object: its vertices in index order and its
  // faces with their own indices, so the numbering survives a round trip as it does in PLY and
  // ASC. An empty mesh still gets its (empty) object, mesh, vertex list and face list.
  if (vertexCount <= kLimit && faceCount <= kLimit) {
    std::vector<int32_t> all(static_cast<size_t>(vertexCount));
    for (int32_t v = 0; v < vertexCount; ++v) all[size_t(v)] = v;
    std::vector<Face> faces;
    faces.reserve(size_t(faceCount));
    for (int32_t f = 0; f < faceCount; ++f)
      if (faceInRange(mesh.faces[size_t(f)], vertexCount)) faces.push_back(mesh.faces[size_t(f)]);
    WriteObject(w, source, all, faces);
    w.End(editor);
    w.End(main);
    return std::move(w.bytes);
  }

  // Larger meshes: faces go into the current object in order; a new object starts at each chunk
  // boundary and whenever the next face would take the object past 16-bit counts. Each object
  // lists the vertices its faces use, in the order of first use. The whole mesh is written,
  // however many objects that takes.
  const bool byChunk = mesh.chunkCount > 1 && mesh.chunkOfFace.size() >= size_t(faceCount);
  std::vector<int32_t> localIndex(size_t(vertexCount), -1), objectVertices;
  std::vector<Face> objectFaces;
  auto flush = [&] {
    if (objectFaces.empty()) return;
    WriteObject(w, source, objectVertices, objectFaces);
    for (int32_t v : objectVertices) localIndex[size_t(v)] = -1;
    objectVertices.clear();
    objectFaces.clear();
  };
  for (int32_t f = 0; f < faceCount; ++f) {
    const Face& face = mesh.faces[size_t(f)];
    if (!faceInRange(face, vertexCount)) continue;
    if (byChunk && f > 0 && mesh.chunkOfFace[size_t(f)] != mesh.chunkOfFace[size_t(f - 1)]) flush();
    const int32_t corners[3] = {face.a, face.b, face.c};
    int32_t added = 0;
    for (int32_t c : corners) added += localIndex[size_t(c)] < 0;
    if (objectFaces.size() + 1 > size_t(kLimit) || objectVertices.size() + size_t(added) > size_t(kLimit))
      flush();
    int32_t local[3];
    for (int k = 0; k < 3; ++k) {
      int32_t& slot = localIndex[size_t(corners[k])];
      if (slot < 0) {
        slot = int32_t(objectVertices.size());
        objectVertices.push_back(corners[k]);
      }
      local[k] = slot;
    }
    objectFaces.push_back({local[0], local[1], local[2]});
  }
  flush();
  w.End(editor);
  w.End(main);
  return std::move(w.bytes);
}
