// The two face jobs of a frame. Each draws every face that reaches its part of the view (a band
// or a quadrant) with the span of the current display mode; the frame driver runs them through
// RunJob, which hands each its part number or-ed with the flags below.
#pragma once

#include <cstdint>

#include "raster/walk_triangle.h"
#include "render/frame_state.h"

constexpr uint32_t kJobPartMask = 0xFFFF;
constexpr uint32_t kEnvironmentCoordinatesFlag = 0xC0000000;  // normals become (eu, ev)
constexpr uint32_t kLineFlag = 0x20000000;  // draw the lines or nodes instead (main thread)
// Per-pixel modes: part p (0 or 1) draws quadrants 2p and 2p + 1 in one pass over the faces.
constexpr uint32_t kQuadrantPairFlag = 0x10000000;

// Per-vertex values every face job reads (see FrameVertices): SizeFrameVertices makes room for
// the current vertex count; PrepareFrameVertices fills part `part` of `parts` equal slices of the
// vertices (a job body: slices are disjoint). Both run after the screen placement and before the
// face jobs.
void SizeFrameVertices(const FrameState& frame);
void PrepareFrameVertices(const FrameState& frame, uint32_t part, uint32_t parts);

constexpr uint32_t kFaceHalfFlag = 0x08000000;  // see DrawColourFaces
constexpr uint32_t kStripFlag = 0x04000000;     // see ColourFaceJob

// Faces with per-corner colours: "point light", "flat", "Gourad", "Gourad + texture" in band
// `part` (0 or 1) of two horizontal bands; with kStripFlag ("point light" and "Gourad" without
// "display shadow") in strip `part` of ViewBuffers::stripCuts instead. With kLineFlag (main
// thread, part 0) it draws the lines or nodes of the line modes over the whole view instead.
// With kFaceHalfFlag, part 0 draws the first half of the faces (in index order) into the view
// and part 1 the second half into the view's later-half buffers, both over the whole view.
void ColourFaceJob(const FrameState& frame, uint32_t partAndFlags);

// The colour modes' faces on the job threads. As two bands by default, or for "point light"
// and "Gourad" without "display shadow" as strips of rows, each taken by whichever thread is
// free first (a thread that starts late takes fewer; ColourStripCount); with `splitByOrder`
// (worth it on large objects, where each strip's job would read every face only to pass over
// most of them) those two modes draw the two halves of the faces instead and lay the later half
// over the view in a second pass. With back faces drawn, a strip draws the faces turned away on
// the screen after the others, passing over those hidden whole (render/split_drawing.h). The
// pixels and depths are the same either way.
void DrawColourFaces(const FrameState& frame, bool splitByOrder);

// Whether DrawColourFaces draws the frame in strips of rows (and so, with back faces drawn, in
// two sets).
bool DrawsColourStrips(const FrameState& frame, bool splitByOrder);

// How many strips the colour modes draw an object of `faceCount` faces in: each strip's job
// passes over every face, so the more faces, the fewer strips (2 to kMostColourStrips).
int ColourStripCount(int32_t faceCount);

// Where the strips of "point light" and "Gourad" meet next frame (ViewBuffers::stripCuts):
// `next` gets `strips` + 1 rows from 0 to `height`, each inner one moved from this
// frame's `cuts` half way toward the row where the work measured in `seconds` (processor
// seconds per strip, taken as spread evenly over its rows) reaches its share. Cuts that do not
// run from 0 to `height` in order start as equal strips; without any measure they stay. Every
// strip keeps a row while the view has enough of them.
void NextStripCuts(const int32_t* cuts, int strips, int32_t height, const double* seconds,
                   int32_t* next);

// The first face of the later half for a frame of `faceCount` faces: `split` where it lies in
// 1 .. faceCount - 1, else half the faces (rounded down).
int32_t LaterHalfFirstFace(int32_t split, int32_t faceCount);

// Where the halves of the faces meet next frame: half way from this frame's first later face
// (LaterHalfFirstFace of `split`) toward the face where the work measured in `seconds` (processor
// seconds of the earlier and the later half, taken as spread evenly over their faces) is shared
// equally; kept within 1 .. faceCount - 1. Without a usable measure it stays.
int32_t NextHalfSplit(int32_t split, int32_t faceCount, const double seconds[2]);

// Faces shaded per pixel from maps and textures: "environment", "bump", "texture",
// "environment + texture", "bump + texture" in two bands, and the modes from "real Phong" on in
// four quadrants (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right); with
// kQuadrantPairFlag ("real Phong" and "Phong + texture") a part draws the two quadrants of band
// `part`, each pixel exactly as its quadrant's job would.
void SurfaceFaceJob(const FrameState& frame, uint32_t partAndFlags);

// The parts and flags the frame driver runs SurfaceFaceJob with for a per-pixel mode.
int PerPixelJobParts(int mode);
uint32_t PerPixelJobFlags(int mode);

// "display shadow": the planar shadow of the band, drawn by every face job before its faces
// (and once over the whole view for the line modes). Nothing while the item is "off".
void DrawBandShadow(const FrameState& frame, const BandRect& band);

// The depth-only walk of every face, front or back, that reaches target.band, each handed to
// `span` with its index as the value: what DrawFacesDepthOnly leaves in that band, from the
// frame's rounded vertex positions (PrepareFrameVertices), passing over the faces that cannot
// reach the band. A job body: jobs with disjoint bands write disjoint pixels.
void DrawBandDepthPass(const FrameState& frame, DepthSpanFn span, const DepthSpanTarget& target);

// Band 0 is rows 0 .. viewHeight/2 - 1, band 1 the rest; quadrants split the columns likewise.
BandRect FaceJobBand(const Layout& layout, uint32_t part, bool quadrants);

// Texture, shift, pitch, mask and coordinate factor for the state of "small texture mode".
TexelAddressing FrameTexelAddressing(const Pictures& pictures, uint8_t smallTextureMode);

// The SmoothLightMap texel that lights a corner with normal n: row round(255 n_y + 255),
// column round(255 n_x + 255). The index wraps within the map for normals longer than one.
uint32_t SmoothLightTexel(const Pictures& pictures, const Vec3& n);

// "point light" corner colour as (blue, green, red) floats: d = max(0, n . unit(P - v)) with P
// light 0's position; c_k = min(d^32 specular_k + diffuse_k + d ambient_k, 255) from light 0's
// LightSource colours, handed out rotated as (c_2, c_0, c_1).
void PointLightColour(const Lights& lights, const Vec3& position, const Vec3& normal,
                      float out[3]);

// The colour of a chunk: fixed per chunk number, neighbouring numbers clearly apart.
uint32_t ChunkColour(uint32_t chunk);
