// The per-pixel lighting spans of "real Phong" to "fur", their depth passes, and the texture and
// bump look-ups they share.
//
// Every shaded span here walks the values  z, nx, ny, nz, u, v  (depth, the interpolated corner
// normal, the texture position) and lights each pixel with the three ShadingLights, combined by
// a per-channel maximum and limited to 255. They differ in the depth rule and the write:
//   PhongSpanChunk / PhongSpanTexture   z < D, then D = z; |L . N'| lighting; pixel = (lighting x
//                                       chunk colour or bilinear texel) >> 8
//   GlassSpan / GlassSpanTexture        no depth test; "front" within 1.5 of the nearest depth;
//                                       the lighting is added to the pixel (saturating)
//   WeightedSpan                        no depth test; the layer among the four nearest depths
//                                       (within 0.13) picks a weight; lighting x texel x weight
//                                       >> 7 is added
//   PeelSpan                            no depth test; the layer in the pixel's sorted depth
//                                       list (within 1.1) picks a weight; the result, tinted by
//                                       the chunk colour, is added
//   FurSpan                             z < D, then D = z; diffuse + specular lighting, then up
//                                       to seven hair tips along the normal from FurNoise
#pragma once

#include <cstdint>

#include "raster/span_types.h"
#include "raster/walk_triangle.h"
#include "raster/walk_vector_triangle.h"
#include "surface/lights.h"

constexpr int kPerPixelValues = 6;  // z, nx, ny, nz, u, v

// Weights of the transparency layers, nearest first; "Phong + weighted trans." uses layers 0 to
// 3, "depth peeling" clamps the layer to 6.
constexpr float kLayerWeights[7] = {1.1f, 0.65f, 0.45f, 0.3f, 0.23f, 0.2f, 0.1f};
constexpr float kGlassTolerance = 1.5f;
constexpr float kWeightedTolerance = 0.13f;
constexpr float kPeelTolerance = 1.1f;

constexpr int kFurLayers = 9;
constexpr int kFurLayerBytes = 262144;  // 512 x 512
constexpr int kFurTipInset = 5;         // tips stay this far inside the job's quadrant

// What the per-pixel spans read besides the run: the lights (direction components gathered so
// one vector product gives all three dot products), the bump strength, light 0's shadow depths,
// the fur noise and the depth-peeling lists. Filled once per frame before the jobs start and
// only read by them (the lists and counts are written by the depth passes).
struct alignas(16) PerPixelShading {
  float lightX[4], lightY[4], lightZ[4];  // light i's direction in lane i, lane 3 zero
  float diffuse[kLightCount][4], ambient[kLightCount][4], specular[kLightCount][4];
  float bumpFactor[4] = {0, 0, 0, 0};     // (f, f, 0, 0)
  bool bumps = false;                     // "display RP bumps" is not "off"
  const float* shadowDepth = nullptr;     // light 0's depth map (view pitch), or none
  const uint8_t* furNoise = nullptr;      // kFurLayers x kFurLayerBytes
  const uint8_t* layerCounts = nullptr;   // faces per pixel ("depth peeling")
  const uint32_t* layerStart = nullptr;   // where each pixel's run begins in layerPool
  float* layerPool = nullptr;             // the sorted depth runs
};

// The light part of the shading record from the ShadingLight table.
void SetShadingLights(PerPixelShading& shading, const Lights& lights);

// The bump offset at texture position (u, v): differences of the 512 x 512 bump map around the
// position (each a signed 8-bit step), blended bilinearly, times `factor`; (gx f, gy f).
// Positions are limited to 2..510; indices wrap inside the map.
void BumpOffset(const uint8_t* bumpMap, float u, float v, float factor, float out[2]);

// The bilinearly filtered texel at (u, v) as blue, green, red floats (0 to 255, unrounded).
// (u, v) are limited from above to pitch - 1; the four texels wrap through the mask.
void BilinearTexel(const TexelAddressing& a, float u, float v, float out[3]);

void PhongSpanChunk(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
                    const float* right);
void PhongSpanTexture(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr,
                      const float* left, const float* right);
// PhongSpanChunk (or, with `texture`, PhongSpanTexture) over a whole triangle, with the span
// inlined into the walk: the pixels of WalkTriangle<kPerPixelValues> with that span. Corner
// values: a = (nx, ny, nz, z), b = (u, v, 0, 0).
void PhongTriangle(const VectorCorner& a, const VectorCorner& b, const VectorCorner& c,
                   const SpanContext& ctx, bool texture);

// Pixels of "real Phong" / "Phong + texture" that won the depth test and wait to be lit eight at
// a time, one pixel per vector lane, with the operations of the one-pixel span in the same order
// (same bits). Entries keep their order, so a pixel drawn twice ends with the later colour. The
// entries only hold values: the view may be written between pushes, and the pixels reach it when
// eight are queued or at FlushPhongQueue.
struct PhongQueue {
  static constexpr int kSize = 8;
  __m128 normal[kSize];  // interpolated normal in lanes 0 to 2
  __m128 lit[kSize];     // what the normal is scaled by the length of: itself plus the bump offset
  __m128 base[kSize];    // chunk colour or bilinear texel (blue, green, red, 0)
  alignas(16) float shadowMask[kSize];  // all bits set where light 0's shadow map hides the point
  size_t pixel[kSize];
  int count = 0;
  // The shading record's light values, each in all four lanes: direction x, y, z of light i;
  // diffuse and specular channel k of light i at [i][k].
  __m128 lightX[3], lightY[3], lightZ[3], diffuse[3][3], specular[3][3];

  explicit PhongQueue(const PerPixelShading& shading);
};

// PhongTriangle through a queue that lives across triangles (small triangles fill it together);
// the chunk colour is taken from ctx when a pixel is queued. Every queued pixel is in the view
// after FlushPhongQueue. With `split` inside ctx.band's columns the band is drawn as two bands
// side by side, split at that column (see WalkVectorTriangle); ctx.band.xmax draws it whole.
void PhongTriangleQueued(const VectorCorner& a, const VectorCorner& b, const VectorCorner& c,
                         const SpanContext& ctx, int32_t split, bool texture, PhongQueue& queue);
void FlushPhongQueue(const SpanContext& ctx, PhongQueue& queue);

void GlassSpan(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
               const float* right);
void GlassSpanTexture(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr,
                      const float* left, const float* right);
void WeightedSpan(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
                  const float* right);
void PeelSpan(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
              const float* right);
void FurSpan(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
             const float* right);

// A whole triangle drawn as WalkTriangle<kPerPixelValues> with one of the spans above draws it,
// the span inlined into the walk; corner values as for PhongTriangle: a = (nx, ny, nz, z),
// b = (u, v, 0, 0).
using VectorTriangleFn = void (*)(const VectorCorner& a, const VectorCorner& b,
                                  const VectorCorner& c, const SpanContext& ctx);
// The triangle function of GlassSpan, GlassSpanTexture, WeightedSpan, PeelSpan or FurSpan;
// nullptr for any other span.
VectorTriangleFn VectorTriangleOf(SpanFn span);

// Depth passes (for WalkDepthTriangle). Rows outside the target band are skipped and runs are
// clipped to its columns; the depth steps from the left end by (zr - zl) / (xr - xl).
// LayerCountSpan: counts[p] grows by one, saturating at 255.
void LayerCountSpan(const DepthSpanTarget& target, uint32_t value, int32_t y, int32_t xl,
                    int32_t xr, float zl, float zr);
// NearestFourSpan: depth holds four ascending depths per pixel; z takes its place among them
// and the farthest drops out (nothing changes when z is not nearer than the fourth).
void NearestFourSpan(const DepthSpanTarget& target, uint32_t value, int32_t y, int32_t xl,
                     int32_t xr, float zl, float zr);
// PeelInsertSpan: `depth` is the pool, `values` the start of each pixel's run, `counts` its
// length n; z goes in before the first entry it is nearer than, the last entry drops out.
void PeelInsertSpan(const DepthSpanTarget& target, uint32_t value, int32_t y, int32_t xl,
                    int32_t xr, float zl, float zr);
