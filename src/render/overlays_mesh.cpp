// The overlays drawn from the mesh itself: edit markers, normals, marked edges, chunk markers
// and inside-vertex marks.
#include <algorithm>
#include <cmath>

#include "render/lines.h"
#include "render/overlays.h"
#include "raster/pixel_math.h"

namespace {

// Each routine turns mesh elements into view positions and draws them over the finished picture,
// as pick markers, solid lines or small pixel blocks. Loop bounds come from the count helpers,
// which cut the mesh's stated counts down to what the arrays hold, and vertex indices read from
// faces and edges are checked again before use. An element that fails a check is skipped without
// renumbering the rest, so a pick value remains the element's own index or chunk number. The mesh
// is only read; pixels and pick values change through the target.
constexpr float kThird = 0.33333334f;
constexpr float kNormalLength = 30.0f;
constexpr uint32_t kInsideVertexColour = 0x000FFFFF;

// How many vertices, faces and edges the per-frame arrays really hold for the counts.
int32_t ViewVertexCount(const Mesh& m) {
  // The count is raised to zero before the cast, because a negative one would become a huge size_t
  // and defeat the min.
  return int32_t(std::min<size_t>(size_t(std::max(m.vertexCount, 0)), m.viewVertices.size()));
}
int32_t FaceCount(const Mesh& m) {
  return int32_t(std::min<size_t>(size_t(std::max(m.faceCount, 0)), m.faces.size()));
}
int32_t EdgeCount(const Mesh& m) {
  return int32_t(std::min<size_t>(size_t(std::max(m.edgeCount, 0)), m.edges.size()));
}

// Returns false and leaves c untouched when a corner index is out of range, so callers must test
// the result before using c. `vertices` has to come from ViewVertexCount for the array reads to
// stay in bounds.
bool FaceCentroid(const Mesh& m, int32_t vertices, int32_t f, Vec3& c) {
  const Face& face = m.faces[size_t(f)];
  // As uint32_t a negative index becomes a very large number, so one comparison rejects both ends
  // of the range.
  if (uint32_t(face.a) >= uint32_t(vertices) || uint32_t(face.b) >= uint32_t(vertices) ||
      uint32_t(face.c) >= uint32_t(vertices))
    return false;
  c = (m.viewVertices[size_t(face.a)] + m.viewVertices[size_t(face.b)] +
       m.viewVertices[size_t(face.c)]) * kThird;
  return true;
}

// Only x and y matter here; z is ignored. The ends may lie outside the view, since the line walk
// drops the runs that leave it.
void Line(const OverlayTarget& t, Vec3 from, Vec3 to, uint32_t colour) {
  DrawSolidLine(t.pixels, t.width, t.height, RoundToPixel32(from.x), RoundToPixel32(from.y),
                RoundToPixel32(to.x), RoundToPixel32(to.y), colour);
}

// Zero is handled apart because shifting a 32-bit value right by 32 is undefined.
uint32_t RotateLeft(uint32_t v, unsigned r) { return r == 0 ? v : (v << r) | (v >> (32 - r)); }

}  // namespace

void DrawEditMarkers(const OverlayTarget& target, const Mesh& mesh, EditMarkers kind,
                     bool culling) {
  const int32_t limitX = target.width - 6, limitY = target.height - 6;
  const int32_t vertices = ViewVertexCount(mesh);
  switch (kind) {
    case EditMarkers::Vertex: {
      const bool haveNormals = mesh.viewVertexNormals.size() >= size_t(vertices);
      for (int32_t k = 0; k < vertices; ++k) {
        // With culling on but too few normals, no vertex gets a marker. The sign bit is tested
        // rather than z < 0, so -0.0 counts as facing the viewer.
        if (culling && !(haveNormals && std::signbit(mesh.viewVertexNormals[size_t(k)].z)))
          continue;
        DrawMarker(target, mesh.viewVertices[size_t(k)], kMarkerYellow, k, limitX, limitY);
      }
      break;
    }
    case EditMarkers::Face: {
      const int32_t faces = FaceCount(mesh);
      Vec3 c;
      for (int32_t k = 0; k < faces; ++k)
        if (FaceCentroid(mesh, vertices, k, c)) DrawMarker(target, c, kMarkerYellow, k, limitX, limitY);
      break;
    }
    case EditMarkers::Edge: {
      const int32_t edges = EdgeCount(mesh);
      for (int32_t k = 0; k < edges; ++k) {
        const Edge e = mesh.edges[size_t(k)];
        if (uint32_t(e.a) >= uint32_t(vertices) || uint32_t(e.b) >= uint32_t(vertices)) continue;
        const Vec3 mid = (mesh.viewVertices[size_t(e.a)] + mesh.viewVertices[size_t(e.b)]) * 0.5f;
        DrawMarker(target, mid, kMarkerYellow, k, limitX, limitY);
      }
      break;
    }
    case EditMarkers::Off: break;
  }
}

void DrawNormals(const OverlayTarget& target, const Mesh& mesh, NormalVectors kind) {
  const int32_t vertices = ViewVertexCount(mesh);
  if (kind == NormalVectors::Triangles) {
    const int32_t faces =
        int32_t(std::min<size_t>(size_t(FaceCount(mesh)), mesh.viewFaceNormals.size()));
    Vec3 c;
    for (int32_t f = 0; f < faces; ++f)
      if (FaceCentroid(mesh, vertices, f, c))
        Line(target, c, c + mesh.viewFaceNormals[size_t(f)] * kNormalLength, kMarkerBlue);
  } else if (kind == NormalVectors::Vertices) {
    const int32_t n = int32_t(std::min<size_t>(size_t(vertices), mesh.viewVertexNormals.size()));
    for (int32_t k = 0; k < n; ++k) {
      const Vec3 p = mesh.viewVertices[size_t(k)];
      Line(target, p, p + mesh.viewVertexNormals[size_t(k)] * kNormalLength, kMarkerBlue);
    }
  }
}

void DrawMarkedEdges(const OverlayTarget& target, const Mesh& mesh,
                     std::span<const uint8_t> edgeBits) {
  const int32_t vertices = ViewVertexCount(mesh);
  const int32_t edges =
      int32_t(std::min<size_t>(size_t(EdgeCount(mesh)), edgeBits.size() * 8));
  for (int32_t k = 0; k < edges; ++k) {
    // Bits run from the lowest upwards within each byte: edge 10 is bit 2 of byte 1.
    if (!((edgeBits[size_t(k) / 8] >> (k % 8)) & 1)) continue;
    const Edge e = mesh.edges[size_t(k)];
    if (uint32_t(e.a) >= uint32_t(vertices) || uint32_t(e.b) >= uint32_t(vertices)) continue;
    Line(target, mesh.viewVertices[size_t(e.a)], mesh.viewVertices[size_t(e.b)], kMarkerGreen);
  }
}

uint32_t ChunkMarkerColour(int32_t chunk) {
  const uint32_t c = uint32_t(chunk) + 100u;
  const uint16_t low = uint16_t(c);
  // The rotation amount is in effect bits 4 to 8 of c. Chunk 0 gives c = 100 = 0x64, which turns
  // into 0x4006 and so r = 6; 100000100 rotated left by 6 is 0x7D785901.
  const unsigned r = unsigned(uint16_t((low >> 4) | (low << 12))) & 31u;
  return RotateLeft(c * 1000001u, r);
}

void DrawChunkMarkers(const OverlayTarget& target, const Mesh& mesh) {
  // This must precede the markers, and it also discards pick values that an earlier overlay left.
  ClearPickBuffer(target);
  const int32_t vertices = ViewVertexCount(mesh);
  const int32_t faces =
      int32_t(std::min<size_t>(size_t(FaceCount(mesh)), mesh.chunkOfFace.size()));
  const int32_t limitX = target.width - 4, limitY = target.height - 4;
  Vec3 c;
  for (int32_t f = 0; f < faces; ++f) {
    if (!FaceCentroid(mesh, vertices, f, c)) continue;
    const int32_t chunk = mesh.chunkOfFace[size_t(f)];
    DrawMarker(target, c, ChunkMarkerColour(chunk), chunk, limitX, limitY);
  }
}

void DrawInsideVertexMarkers(const OverlayTarget& target, const Mesh& mesh) {
  if (!mesh.hasInsideVertexBits) return;
  const int32_t vertices =
      int32_t(std::min<size_t>(size_t(ViewVertexCount(mesh)), mesh.insideVertexBits.size() * 8));
  const size_t width = size_t(target.width);
  for (int32_t k = 0; k < vertices; ++k) {
    if (TestBit(mesh.insideVertexBits, size_t(k))) continue;  // seen from outside
    const Vec3 p = mesh.viewVertices[size_t(k)];
    const int32_t x = RoundToPixel32(p.x), y = RoundToPixel32(p.y);
    // These limits keep the block inside the picture without further clipping: at width 640, x
    // runs from 4 to 635 and the block touches columns 3 to 636.
    if (x < 4 || x >= target.width - 4 || y < 4 || y >= target.height - 4) continue;
    for (int32_t row = y - 1; row <= y + 1; ++row)
      std::fill_n(target.pixels + size_t(row) * width + size_t(x - 1), 3, kInsideVertexColour);
  }
}
