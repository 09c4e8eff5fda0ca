/*
 * Redraws the block of mesh counts in the menu panel, 140 rows ending just above squareTop. The
 * block is cleared first, so a count that no longer applies vanishes. Optional counts appear only
 * while their marks, chunks or edited particle exist.
 */
#include <algorithm>

#include "menu/status.h"
#include "menu/text.h"
#include "menu/workbench.h"

namespace {

struct Strip {
  uint32_t* pixels;
  int pitch, height, top;  // top: first panel row of the strip
  // A reference into the workbench, so a Strip must not outlive it.
  const TextMetrics& metrics;

  void Line(int x, int y, const char* label, uint32_t value, int valueY) const {
    DrawText(pixels, pitch, height, x, top + y, label, kTextWhite, metrics);
    // Room for the ten digits of the largest 32-bit value and its end byte.
    char digits[12];
    FormatUnsigned(value, digits);
    DrawText(pixels, pitch, height, x, top + valueY, digits, kTextWhite, metrics);
  }
};

}  // namespace

void DrawStatistics(Workbench& wb) {
  const int width = wb.layout.panelWidth;
  // With squareTop at 590 the strip takes rows 450 to 589, directly below a list 450 rows high.
  const int top = wb.layout.squareTop - 140;
  if (width <= 0 || top < 0 || wb.menuPanel.size() < size_t(width) * size_t(top + 140)) return;
  const int height = int(wb.menuPanel.size() / size_t(width));
  uint32_t* first = wb.menuPanel.data() + size_t(top) * size_t(width);
  std::fill(first, first + size_t(width) * 140, 0u);

  const Strip strip{wb.menuPanel.data(), width, height, top, wb.menuUi.metrics};
  const Mesh& mesh = wb.mesh;
  strip.Line(5, 2, "Unique edges:", uint32_t(mesh.edgeCount), 19);
  strip.Line(5, 36, "Faces:", uint32_t(mesh.faceCount), 53);
  strip.Line(5, 70, "Vertices:", uint32_t(mesh.vertexCount), 87);
  if (mesh.hasCollidedEdgeBits)
    strip.Line(5, 104, "Collided edges:", uint32_t(mesh.collidedEdgeCount), 121);
  if (!mesh.chunkOfFace.empty() && mesh.chunkCount != 0)
    strip.Line(200, 0, "Separate chunks number:", uint32_t(mesh.chunkCount), 18);
  if (mesh.hasInsideVertexBits)
    strip.Line(200, 34, "Inside vertices number:", uint32_t(mesh.insideVertexCount), 51);
  if (wb.interaction.currentParticle != -1)
    strip.Line(200, 68, "Current edition particle:", uint32_t(wb.interaction.currentParticle), 85);
}
