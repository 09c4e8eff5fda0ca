/*
 * Draws the mesh's depth as seen along the lights, one map per light. RunShadowMapJobs fits the
 * map sets to the view and mesh, then runs BuildShadowMap for each light, which turns the view
 * vertices by ShadowRotation's matrix and draws them depth-only. The parts only read the mesh and
 * lights and write separate sets, so they can run at the same time.
 */
#include "render/shadow_map.h"

#include <algorithm>
#include <cmath>

#include "render/draw_faces_depth_only.h"
#include "raster/spans.h"
#include "base/job_runner.h"

void ShadowRotation(const float d[3], float m[9]) {
  // a = d x (0, 0, 1); sin = |a|, cos = d . (0, 0, 1).
  const float ax = d[1], ay = -d[0];
  const float s = std::sqrt(ax * ax + ay * ay), c = d[2];
  // Near the axis the divisions by s below would blow up, so the matrix is given directly; the
  // negated test also sends a NaN length here.
  if (!(s > 1e-7f)) {
    const float flip = c < 0.0f ? -1.0f : 1.0f;  // the half turn about x when d = -(0, 0, 1)
    const float identity[9] = {1, 0, 0, 0, flip, 0, 0, 0, flip};
    std::copy(identity, identity + 9, m);
    return;
  }
  // For d = (1, 0, 0): s = 1, c = 0, t = 1 and u = (0, -1, 0), so the first row is (0, 0, 1),
  // which is where d lands.
  const float ux = ax / s, uy = ay / s, uz = 0.0f, t = 1.0f - c;
  m[0] = ux * ux * t + c;
  m[1] = ux * uy * t + uz * s;
  m[2] = ux * uz * t - uy * s;
  m[3] = ux * uy * t - uz * s;
  m[4] = uy * uy * t + c;
  m[5] = uy * uz * t + ux * s;
  m[6] = ux * uz * t + uy * s;
  m[7] = uy * uz * t - ux * s;
  m[8] = uz * uz * t + c;
}

void BuildShadowMap(const Mesh& mesh, const ShadingLight& light, int32_t viewWidth,
                    int32_t viewHeight, float centreX, float centreY, ShadowMapSet& set) {
  const size_t pixels = size_t(std::max(viewWidth, 0)) * size_t(std::max(viewHeight, 0));
  const size_t vertices = size_t(std::max(mesh.vertexCount, 0));
  if (set.depthMap.size() < pixels || set.lightVertices.size() < vertices ||
      mesh.viewVertices.size() < vertices)
    return;
  // Only the view's pixels are reset, since the map may be larger.
  std::fill_n(set.depthMap.begin(), pixels, kEmptyDepth);
  ShadowRotation(light.direction, set.rotation);
  const float* r = set.rotation;
  for (size_t i = 0; i < vertices; ++i) {
    const Vec3 v = mesh.viewVertices[i];
    set.lightVertices[i] = {v.x * r[0] + v.y * r[3] + v.z * r[6],
                            v.x * r[1] + v.y * r[4] + v.z * r[7],
                            v.x * r[2] + v.y * r[5] + v.z * r[8]};
  }
  DepthOnlyRequest request;
  request.positions = set.lightVertices.data();
  request.span = DepthSpan;
  request.target.depth = set.depthMap.data();
  request.target.pitch = viewWidth;
  request.target.band = {0, viewHeight, 0, viewWidth};
  request.scale = {1, 1, 1};
  request.offset = {centreX, centreY, 0};
  DrawFacesDepthOnly(mesh, kTagIn, request);
}

bool RunShadowMapJobs(const Mesh& mesh, const Lights& lights, const Layout& layout, bool shown,
                      ShadowState& shadows, bool placed) {
  if (!shown) return false;
  const int32_t w = layout.viewWidth, h = layout.viewHeight;
  // Sizing comes before the jobs because BuildShadowMap returns without drawing when a set is too
  // small.
  SetRpShadows(shadows, RpShadowMode::On, w, h, mesh.vertexCount);
  const float cx = placed ? 0.0f : float(layout.viewCentreX);
  const float cy = placed ? 0.0f : float(layout.viewCentreY);
  RunJob(
      [&mesh, &lights, &shadows, w, h, cx, cy](uint32_t part) {
        BuildShadowMap(mesh, lights.shading[part], w, h, cx, cy, shadows.maps[part]);
      },
      kLightCount, 0);
  return true;
}
