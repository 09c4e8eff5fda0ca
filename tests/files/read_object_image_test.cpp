// The file side of loading: an object file image read into a bare mesh, replacing it or
// joined to it as a part, with nothing of the workbench around.
#include <gtest/gtest.h>

#include <cmath>

#include "file_fixtures.h"
#include "files/load_object.h"
#include "mesh/mesh_ops.h"

namespace {

const std::vector<Vec3> kCube = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
const std::vector<Face> kCubeFaces = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                      {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};

// One triangle with its derived arrays, as a loaded object has them.
void MakeTriangle(Mesh& m) {
  releaseMesh(m, kTagFrea);
  m.vertexCount = 3;
  m.faceCount = 1;
  allocateMesh(m, kTagAlla);
  m.vertices[0] = {0, 0, 0};
  m.vertices[1] = {1, 0, 0};
  m.vertices[2] = {0, 1, 0};
  m.faces[0] = {0, 1, 2};
  recomputeMesh(m, kTagFirs);
}

}  // namespace

TEST(ReadObjectImage, ReplacesOrJoinsAndLeavesTheObjectWhenTheFileGivesNothing) {
  const Bytes cube = File3DS({MeshObject3DS(kCube, kCubeFaces)});
  const Bytes noObject{'h', 'e', 'l', 'l', 'o'};

  Mesh mesh;
  JoinedPart joined{};
  LoadResult r = ReadObjectImage(mesh, joined, cube, 'n', nullptr);
  EXPECT_TRUE(r.fileUsed);
  EXPECT_EQ(r.kind, ObjectKind::ThreeDS);
  EXPECT_EQ(mesh.vertexCount, 8);
  EXPECT_EQ(mesh.faceCount, 12);
  EXPECT_EQ(joined.faces, 0);  // a replace makes no part

  MakeTriangle(mesh);
  r = ReadObjectImage(mesh, joined, cube, 'm', nullptr);
  EXPECT_TRUE(r.fileUsed);
  ASSERT_EQ(mesh.vertexCount, 11);
  ASSERT_EQ(mesh.faceCount, 13);
  EXPECT_EQ(joined.vertices, 8);
  EXPECT_EQ(joined.faces, 12);
  for (int32_t f = 1; f < 13; ++f) EXPECT_GE(mesh.faces[size_t(f)].a, 3);
  // The joined part is scaled into the unit box on its own.
  for (int32_t v = 3; v < 11; ++v) EXPECT_LE(std::fabs(mesh.vertices[size_t(v)].x), 1.0f);
  EXPECT_GE(mesh.vertexNormals.size(), size_t(mesh.vertexCount));  // derived arrays again

  // A join the file cannot give keeps the object and the part as they were.
  MakeTriangle(mesh);
  joined = {7, 5};
  r = ReadObjectImage(mesh, joined, noObject, 'm', nullptr);
  EXPECT_FALSE(r.fileUsed);
  EXPECT_EQ(r.failure, "not a 3DS, PLY, ASC, LWO, MD2, OBJ, STL or OFF object file");
  EXPECT_EQ(mesh.vertexCount, 3);
  EXPECT_EQ(mesh.faceCount, 1);
  EXPECT_EQ(mesh.vertices[1].x, 1.0f);
  EXPECT_EQ(joined.vertices, 7);
  EXPECT_EQ(joined.faces, 5);
  EXPECT_GE(mesh.vertexNormals.size(), size_t(mesh.vertexCount));

  // A replace says why; the caller puts an object in its place.
  r = ReadObjectImage(mesh, joined, File3DS({MeshObject3DS(kCube, {{0, 0, 0}})}), 'n', nullptr);
  EXPECT_FALSE(r.fileUsed);
  EXPECT_EQ(r.failure, "the file holds no triangles");
}
