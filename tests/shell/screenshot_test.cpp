#include "shell/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fake_platform.h"
#include "menu/dispatch.h"
#include "menu/menu_panel.h"
#include "menu/status_notice.h"
#include "base/virtual_keys.h"
#include "shell/main_loop.h"
#include "shell/start_up.h"
#include "shell/window_input.h"
#include "menu/workbench.h"
#include "temp_dir.h"

namespace {

// A started workbench on a small screen, working in a fresh current directory.
struct Started : testing::Test {
  TempDir dir;
  std::filesystem::path before = std::filesystem::current_path();
  FakePlatform fake;
  Workbench wb;
  void SetUp() override {
    std::filesystem::current_path(dir.path);
    fake.screenWidth = 800;
    fake.screenHeight = 600;
    wb.shell.platform = fake.Make();
    fake.queue = {FakePlatform::Key(KeyEscape), FakePlatform::Key(KeyEscape)};
    ASSERT_EQ(StartUp(wb, ""), 0);  // cancelled picker: the heart
    wb.shell.quitPosted = false;
    FrameStep(wb);
  }
  void TearDown() override { std::filesystem::current_path(before); }
};

std::string StatusNow(Workbench& wb) {
  const char* notice = CurrentNotice(wb);
  return notice ? notice : "";
}

TEST_F(Started, F10WritesTheWindowAsScreenAThenScreenB) {
  int width = 0, height = 0;
  const std::vector<uint32_t> window = ComposeWindow(wb, width, height);
  EXPECT_EQ(width, wb.layout.viewWidth + wb.layout.panelWidth);
  EXPECT_EQ(height, std::max(wb.layout.viewHeight + kViewTop, wb.layout.squareTop + 400));
  // The pictures lie where the paint handler puts them.
  const int x = wb.layout.viewWidth / 2, y = wb.layout.viewHeight / 2;
  EXPECT_EQ(window[size_t(y + kViewTop) * size_t(width) + size_t(x)],
            wb.view.viewBuffer[size_t(y) * size_t(wb.layout.viewWidth) + size_t(x)]);
  EXPECT_EQ(window[size_t(5) * size_t(width) + size_t(wb.layout.viewWidth + 3)],
            wb.menuPanel[size_t(5) * size_t(wb.layout.panelWidth) + 3]);
  EXPECT_EQ(window[size_t(3) * size_t(width) + 4], wb.statusBar[size_t(2) * kStatusBarWidth + 3]);

  HandleKeyDown(wb, FakePlatform::Key(KeyF10));
  HandleKeyDown(wb, FakePlatform::Key(KeyF10));
  ASSERT_TRUE(std::filesystem::exists("screenA.png"));
  ASSERT_TRUE(std::filesystem::exists("screenB.png"));
  EXPECT_EQ(StatusNow(wb), "Screenshot screenB.png");
  EXPECT_EQ(wb.commandSettings.saveLetter, 'A');  // the saves keep their own letters
  // The notice stands in for the display-mode text in the frames that follow.
  FrameStep(wb);
  EXPECT_EQ(StatusNow(wb), "Screenshot screenB.png");

  // The open command search keeps its list and lets the screenshot key through.
  HandleKeyDown(wb, FakePlatform::Key(KeySlash));
  ASSERT_TRUE(wb.search.open);
  HandleKeyDown(wb, FakePlatform::Key(KeyF10));
  EXPECT_TRUE(std::filesystem::exists("screenC.png"));
  EXPECT_TRUE(wb.search.open);
}

TEST_F(Started, SavesSayNameAndSizeOrWhyTheyFailed) {
  wb.menu[ItemSelectSaveFormat] = 1;  // stl
  wb.menuUi.selection = ItemProcessSave;
  Dispatch(wb);
  const auto size = std::filesystem::file_size("objectA.stl");
  EXPECT_EQ(size, 84u + 50u * uint64_t(wb.mesh.faceCount));
  EXPECT_EQ(StatusNow(wb), "Saved objectA.stl, " + FormatFileSize(size));

  std::filesystem::create_directory("objectB.stl");  // a directory is in the way
  wb.menuUi.selection = ItemProcessSave;
  Dispatch(wb);
  EXPECT_EQ(StatusNow(wb).rfind("Save failed: objectB.stl: ", 0), 0u) << StatusNow(wb);
  EXPECT_GT(StatusNow(wb).size(), std::string("Save failed: objectB.stl: ").size());
}

TEST(FileSizes, BytesKilobytesMegabytes) {
  EXPECT_EQ(FormatFileSize(284), "284 bytes");
  EXPECT_EQ(FormatFileSize(14746), "14.4 KB");
  EXPECT_EQ(FormatFileSize(3 * 1024 * 1024 + 200 * 1024), "3.2 MB");
}

}  // namespace
