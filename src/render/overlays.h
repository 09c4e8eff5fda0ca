// Overlays: what the frame draws on top of the object. Normals, border and collided edges,
// chunk markers, inside-vertex marks, control nets with their markers, the sketched areas and
// the selection mask, the octal tree, the spline polygon and the wave picture.
//
// None of them tests or writes depth; all run on the main thread after the frame's jobs. The
// markers among them also write their pick values (see draw_marker.h). Every routine takes the
// arrays it draws from; an index, count or position that does not fit is skipped, never read
// or written past an array's end.
#pragma once

#include <cstdint>
#include <span>

#include "mesh/mesh.h"
#include "mesh/vector_math.h"
#include "render/draw_marker.h"

// "edit mesh" values: which elements carry pick markers.
enum class EditMarkers : uint8_t { Off = 0, Vertex = 1, Face = 2, Edge = 3 };

// "draw normal vectors" values.
enum class NormalVectors : uint8_t { Off = 0, Triangles = 1, Vertices = 2 };

// The "edit mesh" markers, yellow, limits (width - 6, height - 6):
//  - Vertex: a marker at every vertex's view position with pick value = its index; with
//    `culling` only vertices whose turned normal faces the viewer (sign bit of z set);
//  - Face: a marker at every face's centroid with pick value = the face index;
//  - Edge: a marker at every edge's midpoint with pick value = the edge index.
void DrawEditMarkers(const OverlayTarget& target, const Mesh& mesh, EditMarkers kind,
                     bool culling);

// Blue normal vectors: from every face's centroid ("triangles") or every vertex ("vertices")
// a line 30 pixels times the turned normal's x and y long, ends rounded to pixels. A normal in
// the view plane is 30 pixels long whatever the zoom.
void DrawNormals(const OverlayTarget& target, const Mesh& mesh, NormalVectors kind);

// Green lines along every edge whose bit is set in `edgeBits` (bit i = edge i).
void DrawMarkedEdges(const OverlayTarget& target, const Mesh& mesh,
                     std::span<const uint8_t> edgeBits);

// The marker colour of chunk c: (c + 100) * 1000001 in 32 bits, rotated left by
// ((the 16-bit c + 100 rotated right by 4) & 31) bits.
uint32_t ChunkMarkerColour(int32_t chunk);

// "show chunks": clears the pick buffer, then a marker at every face's centroid in its chunk's
// colour with the chunk number as pick value, limits (width - 4, height - 4). A click on any
// face marker of a chunk picks the chunk.
void DrawChunkMarkers(const OverlayTarget& target, const Mesh& mesh);

// When the inside-vertex marks exist: a 3 x 3 block of 0x000FFFFF centred on every vertex whose
// mark is clear (an inside vertex), for rounded positions with 4 <= x < width - 4 and
// 4 <= y < height - 4. No pick values.
void DrawInsideVertexMarkers(const OverlayTarget& target, const Mesh& mesh);

// One 4 x 4 control net in green: `indices` holds 16 point numbers row by row; the three lines
// along each of the four rows, then the twelve lines from point k to point k + 4.
void DrawControlNet(const OverlayTarget& target, std::span<const uint16_t> indices,
                    std::span<const Vec3> points);

// Yellow markers at the first `count` points with pick values 0 to count - 1, limits
// (width - 4, height - 4).
void DrawPointMarkers(const OverlayTarget& target, std::span<const Vec3> points, int32_t count);

// A spline's control polygon: `lineCount` green lines joining the first lineCount + 1 points in
// order (3 per segment), then yellow markers at all of them with pick values 0, 1, ..., limits
// (width - 4, height - 4).
void DrawSplinePolygon(const OverlayTarget& target, std::span<const Vec3> points,
                       int32_t lineCount);

// The two sketched vertex lists, each a count followed by vertex indices (ended early by -1; a
// count of -1 or an empty list: none). Every listed vertex whose rounded view position has
// 1 <= x <= width - 4 and 1 <= y <= height - 3 ORs the 4 x 3 block at (x, y) with blue (first
// list) or red (second list, drawn only when it is another list with a count other than 0).
void DrawSketchedAreas(const OverlayTarget& target, const Mesh& mesh,
                       std::span<const int32_t> first, std::span<const int32_t> second);

// Every pixel whose bit is set in `mask` (bit p = pixel p, row by row) is ORed with 0x0000FFFF.
void DrawSelectionMask(const OverlayTarget& target, std::span<const uint8_t> mask);

// The octal tree: a white 4 x 8 block at the view centre (moved left to a multiple of 4), then
// for the 64 level-2 cell corners p = (-1 + 0.5i, -1 + 0.5j, -1 + 0.5k) (i fastest) seen at
// p * scaledRotation + centre, the 4 x 8 block at that pixel ORed with 0xFFFFFFFF << (n & 31),
// n the cell's entry among the 64 counts after the first of `counts` (missing entries count 0).
// Blocks only where 6 < x <= width - 6 and 6 < y <= height - 6.
void DrawOctalTree(const OverlayTarget& target, const Mat3& scaledRotation, float centreX,
                   float centreY, std::span<const int32_t> counts);

// The wave picture: sample i at x = i and y = (s_i - m) / m * ((3 * h) div 4) + h, with
// h = height div 2 and m the middle of the smallest and largest sample, limited to 0..height;
// white lines join consecutive samples. A wave whose middle is 0 is scaled by its half range
// instead, and a constant wave lies flat on the middle row.
void DrawWave(const OverlayTarget& target, const int16_t* first, const int16_t* end);
