/*
 * Checks the two text areas of the menu by their pixels: the statistics strip inside the menu
 * panel and the separate status bar. Expected text is drawn with DrawText into a buffer of the
 * test's own and compared with what DrawStatistics or ShowProgress left behind. Areas that must
 * stay blank are checked by counting white pixels.
 */
#include <gtest/gtest.h>

#include "menu/status.h"
#include "menu/text.h"
#include "render/render_frame.h"
#include "menu_fixture.h"

namespace {

int WhiteIn(const Workbench& wb, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += PanelPixel(wb, x, y) == kTextWhite;
  return n;
}

// The statistics strip as DrawText would draw `text` at strip position (x, y), for comparison.
bool StripShows(const Workbench& wb, int x, int y, const char* text) {
  // The strip is the 140 rows that end just above squareTop, so strip row y is panel row top + y.
  const int top = wb.layout.squareTop - 140, width = wb.layout.panelWidth;
  std::vector<uint32_t> expected(size_t(width) * 140, 0);
  DrawText(expected.data(), width, 140, x, y, text, kTextWhite, wb.menuUi.metrics);
  // Only the cells of the text itself are compared, 8 columns for each character, so other lines
  // in the strip do not matter. The 8 ties this helper to the 8-pixel glyphs of the default
  // layout.
  for (int row = y; row < y + wb.menuUi.metrics.rows; ++row)
    for (int col = x; col < x + 8 * int(strlen(text)); ++col)
      if (expected[size_t(row) * width + col] != PanelPixel(wb, col, top + row)) return false;
  return true;
}

TEST(DrawStatistics, EmptyMeshShowsTheThreeCountsOnly) {
  auto wb = MenuWorkbench();
  // A colour other than black or white makes both cleared rows and untouched rows recognisable
  // afterwards.
  std::fill(wb->menuPanel.begin(), wb->menuPanel.end(), 0x00123456u);
  DrawStatistics(*wb);
  const int top = wb->layout.squareTop - 140;
  EXPECT_TRUE(StripShows(*wb, 5, 2, "Unique edges:"));
  EXPECT_TRUE(StripShows(*wb, 5, 19, "0"));
  EXPECT_TRUE(StripShows(*wb, 5, 36, "Faces:"));
  // Left-column lines are 17 rows apart from row 2, so the third count is at 2 + 5 * 17 = 87 and
  // the collided-edges label would follow at 104.
  EXPECT_TRUE(StripShows(*wb, 5, 87, "0"));
  EXPECT_EQ(WhiteIn(*wb, 0, top + 104, 200, top + 140), 0);  // no collided edges
  EXPECT_EQ(WhiteIn(*wb, 200, top, 400, top + 140), 0);      // no right column
  // The whole strip was cleared; rows outside it are untouched.
  EXPECT_EQ(PanelPixel(*wb, 399, top + 139), 0u);
  EXPECT_EQ(PanelPixel(*wb, 0, top - 1), 0x00123456u);
  EXPECT_EQ(PanelPixel(*wb, 0, top + 140), 0x00123456u);
}

TEST(DrawStatistics, ConditionalLinesFollowTheMarks) {
  auto wb = MenuWorkbench();
  Mesh& mesh = wb->mesh;
  mesh.edgeCount = 1234;
  mesh.hasCollidedEdgeBits = true;
  mesh.collidedEdgeCount = 7;
  mesh.chunkOfFace.assign(4, 0);
  mesh.chunkCount = 2;
  mesh.hasInsideVertexBits = true;
  mesh.insideVertexCount = 55;
  wb->interaction.currentParticle = 42;
  DrawStatistics(*wb);
  EXPECT_TRUE(StripShows(*wb, 5, 19, "1234"));
  EXPECT_TRUE(StripShows(*wb, 5, 104, "Collided edges:"));
  EXPECT_TRUE(StripShows(*wb, 5, 121, "7"));
  EXPECT_TRUE(StripShows(*wb, 200, 0, "Separate chunks number:"));
  EXPECT_TRUE(StripShows(*wb, 200, 18, "2"));
  EXPECT_TRUE(StripShows(*wb, 200, 51, "55"));
  EXPECT_TRUE(StripShows(*wb, 200, 68, "Current edition particle:"));
  EXPECT_TRUE(StripShows(*wb, 200, 85, "42"));
  // Marks dropped: their lines go at the next redraw.
  mesh.hasCollidedEdgeBits = false;
  // The face table keeps its four entries; a chunk count of 0 alone is enough to drop the lines.
  mesh.chunkCount = 0;
  DrawStatistics(*wb);
  const int top = wb->layout.squareTop - 140;
  EXPECT_EQ(WhiteIn(*wb, 0, top + 104, 200, top + 140), 0);
  EXPECT_EQ(WhiteIn(*wb, 200, top, 400, top + 34), 0);
  // The remaining right-column lines keep their fixed rows and do not move up into the gap.
  EXPECT_TRUE(StripShows(*wb, 200, 34, "Inside vertices number:"));
}

TEST(ShowProgress, ClearsTheStripAndWritesOneLine) {
  auto wb = MenuWorkbench();
  std::fill(wb->statusBar.begin(), wb->statusBar.end(), 0x00FF0000u);
  ShowProgress(*wb, "Calculating edges ..");
  std::vector<uint32_t> expected(size_t(kStatusBarWidth) * kStatusBarHeight, 0);
  DrawText(expected.data(), kStatusBarWidth, kStatusBarHeight, 1, 1, "Calculating edges ..",
           kTextWhite);
  EXPECT_EQ(wb->statusBar, expected);
  // The text is on screen before ShowProgress returns: the window was repainted with it.
  int presents = 0;
  // At the moment of the repaint, `expected` still holds the earlier line, so a status bar that
  // differs from it already carries the new text. Looking only after the call could not prove that
  // order.
  bool showedText = false;
  wb->shell.platform.present = [&](const Blit* blits, int count) {
    ++presents;
    for (int i = 0; i < count; ++i)
      if (blits[i].pixels == wb->statusBar.data()) showedText = wb->statusBar != expected;
  };
  // Mesh operations reach it through the progress hook.
  ProgressHooks(*wb).progress("Remove cracks..");
  EXPECT_EQ(presents, 1);
  EXPECT_TRUE(showedText);
  // The display-mode text waits for the frame's own repaint.
  ShowDisplayModeText(*wb);
  EXPECT_EQ(presents, 1);
}

TEST(ShowProgress, EveryStatusTextFitsTheStrip) {
  // The longest texts fit the 500-pixel strip with 12-pixel glyphs too.
  auto wb = MenuWorkbench(1400);
  // The width check below multiplies by 12, so it means nothing unless the large glyphs are really
  // in use.
  ASSERT_EQ(wb->menuUi.metrics.glyphWidth, 12);
  for (int mode = 0; mode < 22; ++mode) {
    wb->menu[ItemDisplayingModel] = uint8_t(mode);
    ShowDisplayModeText(*wb);
    const char* text = DisplayModeStatusText(mode);
    ASSERT_GT(strlen(text), 0u) << mode;
    // The text starts at column 1, so 41 characters end at 1 + 12 * 41 = 493 and still fit, while
    // 42 would need 505.
    EXPECT_LE(1 + 12 * int(strlen(text)), kStatusBarWidth) << text;
    int ink = 0;
    for (uint32_t p : wb->statusBar) ink += p == kTextWhite;
    EXPECT_GT(ink, 0) << text;
  }
  EXPECT_STREQ(DisplayModeStatusText(0), "Spot light");
  EXPECT_STREQ(DisplayModeStatusText(21), "Fur rendering");
}

}  // namespace
