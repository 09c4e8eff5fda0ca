/*
 * Builds small meshes in memory, turns them into STL, PLY, ASC, 3DS and chunk-table byte images,
 * and checks the bytes or what the readers make of them; no file is written. Header fields, sizes
 * and chunk offsets are compared with numbers worked out by hand, while the object formats go
 * through Reread, which recognises, counts and loads an image. Because a writer may renumber
 * vertices, most comparisons go through face corners to positions and not through vertex indices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "file_fixtures.h"
#include "files/readers.h"
#include "files/writers.h"
#include "mesh/mesh_ops.h"
#include "shapes/builtin_objects.h"

namespace {

// A recomputed tetrahedron: 4 vertices, 4 faces, normals and one chunk.
Mesh Tetrahedron() {
  Mesh mesh;
  BuildTetrahedron(mesh);
  recomputeMesh(mesh, kTagFirs);
  return mesh;
}

// A mesh of `chunks` separate fans of `facesPerChunk` faces around their own centre vertex.
Mesh Fans(int chunks, int facesPerChunk) {
  // Each fan has one centre and facesPerChunk + 1 rim vertices, hence the + 2: Fans(3, 40) has 126
  // vertices and 120 faces. Fans share no vertex index, so the recompute finds one chunk per fan.
  Mesh mesh;
  mesh.vertexCount = chunks * (facesPerChunk + 2);
  mesh.faceCount = chunks * facesPerChunk;
  allocateMesh(mesh, kTagAlla);
  int32_t v = 0, f = 0;
  for (int c = 0; c < chunks; ++c) {
    const int32_t centre = v;
    mesh.vertices[size_t(v++)] = {float(c), 0, 0};
    for (int k = 0; k <= facesPerChunk; ++k) {
      const float angle = float(k) * 0.0001f;
      mesh.vertices[size_t(v++)] = {float(c) + std::cos(angle), std::sin(angle), float(k % 7) * 0.01f};
    }
    for (int k = 0; k < facesPerChunk; ++k) mesh.faces[size_t(f++)] = {centre, centre + 1 + k, centre + 2 + k};
  }
  recomputeMesh(mesh, kTagFirs);
  return mesh;
}

// The vectors hold exactly the counted elements, so faces.back() is the last face of the file.
struct ReadBack {
  ObjectCounts counts;
  std::vector<Vec3> vertices;
  std::vector<Face> faces;
};

// The kind comes from the bytes alone, so a wrong signature fails here too. Counting must come
// before loading, because the counts size the buffers that the loader fills.
ReadBack Reread(const std::vector<uint8_t>& image) {
  ReadBack r;
  const ObjectKind kind = RecogniseObjectKind(image);
  EXPECT_TRUE(CountObjectFile(kind, image, r.counts));
  r.vertices.resize(size_t(r.counts.vertexCount));
  r.faces.resize(size_t(r.counts.faceCount));
  EXPECT_TRUE(LoadObjectFile(kind, image, r.counts, r.vertices.data(), r.faces.data()));
  return r;
}

TEST(Writers, TetrahedronFileSizes) {
  const Mesh mesh = Tetrahedron();
  const std::vector<uint8_t> stl = BuildSTLImage(mesh);
  // 80 header bytes, a 4-byte face count and 4 records of 50 bytes make 284.
  EXPECT_EQ(stl.size(), 284u);
  EXPECT_EQ(std::string(stl.begin(), stl.begin() + 4), "vqx ");
  EXPECT_EQ(stl[80], 4);
  float x;
  // The first record starts at byte 84 with a 12-byte normal, so corner a follows at byte 96.
  std::memcpy(&x, &stl[84 + 12], 4);  // first corner x, moved by +3
  EXPECT_EQ(x, mesh.vertices[size_t(mesh.faces[0].a)].x + 3.0f);

  const std::vector<uint8_t> ply = BuildPLYImage(mesh);
  const std::string text(ply.begin(), ply.end());
  const size_t end = text.find("end_header\n");
  ASSERT_NE(end, std::string::npos);
  EXPECT_NE(text.find("element vertex 4\n"), std::string::npos);
  EXPECT_NE(text.find("element face 4\n"), std::string::npos);
  // The marker is 11 characters long, newline included. After it come 4 vertices of 12 bytes and 4
  // faces of 13 (a count byte and three 4-byte indices): 48 + 52 = 100.
  EXPECT_EQ(ply.size() - (end + 11), 100u);
}

TEST(Writers, ObjectFormatsReadBackUnchanged) {
  const Mesh mesh = Fans(3, 40);
  for (SaveFormat format : {SaveFormat::ThreeDS, SaveFormat::PLY, SaveFormat::ASC}) {
    SCOPED_TRACE(int(format));
    const ReadBack r = Reread(BuildObjectImage(mesh, format));
    ASSERT_EQ(r.counts.faceCount, mesh.faceCount);
    ASSERT_EQ(r.counts.vertexCount, mesh.vertexCount);
    for (int32_t f = 0; f < mesh.faceCount; ++f) {
      const Face& a = mesh.faces[size_t(f)];
      const Face& b = r.faces[size_t(f)];
      // Corners keep their positions (ASC text holds 7 fraction digits).
      for (auto [i, j] : {std::pair{a.a, b.a}, {a.b, b.b}, {a.c, b.c}}) {
        const Vec3 p = mesh.vertices[size_t(i)], q = r.vertices[size_t(j)];
        // Floats between 2 and 4 lie about 2.4e-7 apart, so in the third fan, whose x values start
        // at 2, this tolerance demands an exact x.
        ASSERT_NEAR(p.x, q.x, 2e-7f);
        ASSERT_NEAR(p.y, q.y, 2e-7f);
        ASSERT_NEAR(p.z, q.z, 2e-7f);
      }
    }
  }
}

TEST(Writers, ThreeDSTakesTheViewPositionsWhenTheyCoverTheVertices) {
  const Mesh mesh = Tetrahedron();
  std::vector<Vec3> view(size_t(mesh.vertexCount));
  // The shift by 100 makes the two sources of positions impossible to confuse.
  for (size_t i = 0; i < view.size(); ++i) view[i] = mesh.vertices[i] + Vec3{100, 0, 0};
  const ReadBack r = Reread(Build3DSImage(mesh, view));
  EXPECT_EQ(r.vertices[size_t(r.faces[0].a)].x, view[size_t(mesh.faces[0].a)].x);
  view.pop_back();  // too short: the model positions are written instead
  const ReadBack model = Reread(Build3DSImage(mesh, view));
  EXPECT_EQ(model.vertices[size_t(model.faces[0].a)].x, mesh.vertices[size_t(mesh.faces[0].a)].x);
}

TEST(Writers, SingleObject3DSKeepsTheVertexNumbering) {
  // Faces that meet their vertices out of index order: a first-use renumbering would show.
  Mesh mesh;
  mesh.vertexCount = 5;
  mesh.faceCount = 2;
  allocateMesh(mesh, kTagAlla);
  // The squares 0, 1, 4, 9, 16 are all different, so y alone tells which vertex landed at an
  // index. Vertex 2 belongs to no face and must still be written; numbering by first use would
  // drop it and turn 3, 1, 0 into 0, 1, 2.
  for (int32_t v = 0; v < 5; ++v) mesh.vertices[size_t(v)] = {float(v), float(v * v), 0.5f};
  mesh.faces[0] = {3, 1, 0};
  mesh.faces[1] = {0, 4, 3};
  const ReadBack r = Reread(Build3DSImage(mesh, mesh.vertices));
  ASSERT_EQ(r.counts.vertexCount, 5);
  ASSERT_EQ(r.counts.faceCount, 2);
  for (int32_t v = 0; v < 5; ++v) EXPECT_EQ(r.vertices[size_t(v)].y, float(v * v)) << v;
  for (int32_t f = 0; f < 2; ++f) {
    EXPECT_EQ(r.faces[size_t(f)].a, mesh.faces[size_t(f)].a);
    EXPECT_EQ(r.faces[size_t(f)].b, mesh.faces[size_t(f)].b);
    EXPECT_EQ(r.faces[size_t(f)].c, mesh.faces[size_t(f)].c);
  }
}

TEST(Writers, EmptyMeshWritesAnEmptyObject) {
  const Mesh empty;
  const std::vector<uint8_t> image = Build3DSImage(empty, {});
  // main, editor, object with an empty name, mesh, vertex list and face list with zero counts.
  ASSERT_EQ(image.size(), 41u);
  // A chunk header is a 2-byte id and a 4-byte length. The object adds one zero byte for its name
  // (12 + 7 = 19) and each list a 2-byte count (25 + 8 = 33, 33 + 8 = 41).
  const std::pair<size_t, uint16_t> chunks[] = {{0, 0x4D4D}, {6, 0x3D3D}, {12, 0x4000},
                                                {19, 0x4100}, {25, 0x4110}, {33, 0x4120}};
  // Ids are stored low byte first.
  for (auto [at, id] : chunks) EXPECT_EQ(image[at] | image[at + 1] << 8, id) << at;
  EXPECT_EQ(image[31] | image[32] << 8, 0);
  EXPECT_EQ(image[39] | image[40] << 8, 0);
}

TEST(Writers, Large3DSObjectsAreWrittenChunkByChunk) {
  // 70000 faces in three chunks: more than 16-bit counts allow in one object.
  const Mesh mesh = Fans(3, 23334);
  ASSERT_EQ(mesh.chunkCount, 3);
  ASSERT_EQ(mesh.faceCount, 70002);
  const std::vector<uint8_t> image = Build3DSImage(mesh, mesh.vertices);
  int objects = 0;
  // Looks for the object id 0x4000 as bytes 00 40, then skips the 4-byte length, and expects an
  // empty name and the mesh id 0x4100 as 00 41.
  for (size_t i = 0; i + 1 < image.size(); ++i)
    objects += image[i] == 0x00 && image[i + 1] == 0x40 && i + 6 < image.size() && image[i + 6] == 0 &&
               image[i + 7] == 0x00 && image[i + 8] == 0x41;
  EXPECT_EQ(objects, 3);
  const ReadBack r = Reread(image);
  EXPECT_EQ(r.counts.faceCount, mesh.faceCount);
  EXPECT_EQ(r.counts.vertexCount, mesh.vertexCount);

  // One chunk with more than 65535 faces is split into objects that each fit.
  const Mesh big = Fans(1, 70000);
  // The cut runs between two neighbouring faces of the fan, so the centre and the rim vertex they
  // share are written into both objects.
  const ReadBack split = Reread(Build3DSImage(big, big.vertices));
  EXPECT_EQ(split.counts.faceCount, 70000);
  EXPECT_EQ(split.counts.vertexCount, big.vertexCount + 2);  // two corners shared at the cut
  const Face last = split.faces.back();
  EXPECT_NEAR(split.vertices[size_t(last.c)].x, big.vertices[size_t(big.faces[69999].c)].x, 1e-6f);
}

TEST(Writers, ChunkDumpHoldsChunkNumbersAndRecords) {
  const Mesh fans = Fans(3, 5);
  const std::vector<uint8_t> dump = BuildChunksImage(fans);
  // A 2-byte chunk number per face, then a 16-byte record per chunk: 30 + 48 bytes.
  ASSERT_EQ(dump.size(), 2u * 15 + 16u * 3);
  EXPECT_EQ(dump[2 * 14], 2);  // last face in chunk 2
  int32_t faceCount;
  // The records start at byte 30; skipping two of them reaches the third, which begins with its
  // face count.
  std::memcpy(&faceCount, &dump[30 + 32], 4);
  EXPECT_EQ(faceCount, 5);
  const std::vector<uint8_t> single = BuildChunksImage(Tetrahedron());
  ASSERT_EQ(single.size(), 2u * 4 + 16u);
  EXPECT_EQ(single[8], 4);  // one record for the whole mesh: 4 faces, 4 vertices
  EXPECT_EQ(single[12], 4);
}

}  // namespace
