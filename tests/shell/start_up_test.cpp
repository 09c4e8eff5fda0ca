/*
 * Runs StartUp from the screen size to the exit code on a fake platform. It lays out and opens the
 * window, takes an object from the named file or the picker, then enters the main loop. Because
 * StartUp returns only when that loop ends, the closing Escape must be queued beforehand.
 */
#include "shell/start_up.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fake_platform.h"
#include "base/virtual_keys.h"
#include "menu/workbench.h"

TEST(StartUp, LaysOutFromTheScreenOpensTheWindowAndRunsUntilEscape) {
  Workbench wb;
  FakePlatform fake;
  wb.shell.platform = fake.Make();
  // A wrong value is planted so that the comparison below proves StartUp restores the default
  // handle positions.
  wb.layout.handlePositions[3] = 99;
  // The first Escape cancels the start-up picker, the second ends the program.
  fake.queue = {FakePlatform::Key(KeyEscape), FakePlatform::Key(KeyEscape)};
  EXPECT_EQ(StartUp(wb, ""), 0);
  EXPECT_EQ(fake.windowWidth, 1920);
  EXPECT_EQ(fake.windowHeight, 1080);
  EXPECT_EQ(wb.layout.viewWidth, 1520);
  EXPECT_EQ(wb.layout.viewHeight, 1008);
  // The area keeps 7 pixels from both sides: 1520 - 7 = 1513. The zoom is half the view height,
  // 1008 / 2 = 504.
  EXPECT_EQ(wb.layout.areaRect[0], 7);
  EXPECT_EQ(wb.layout.areaRect[2], 1513);
  EXPECT_EQ(wb.viewState.zoom, 504.0f);
  EXPECT_TRUE(std::equal(std::begin(wb.layout.handlePositions), std::end(wb.layout.handlePositions),
                         std::begin(kHandleDefaults400)));
  EXPECT_GE(wb.cpuCount, 1);
  EXPECT_EQ(size_t(wb.cpuCount), wb.cpuMasks.size());
  EXPECT_GE(wb.menuPanel.size(), size_t(wb.layout.panelWidth) * (wb.layout.squareTop + 400));
  EXPECT_EQ(wb.view.viewBuffer.size(), size_t(1520) * 1008 + 262144);
  // Cancelled: no file was read, and the built-in heart is the object.
  EXPECT_EQ(wb.objectImages.objectFileImage, nullptr);
  EXPECT_GT(wb.mesh.faceCount, 0);
}

TEST(StartUp, ANamedFileOpensWithoutThePicker) {
  Workbench wb;
  FakePlatform fake;
  fake.screenWidth = 1280;
  fake.screenHeight = 1024;
  wb.shell.platform = fake.Make();
  // One Escape is enough, since there is no picker to cancel and it goes straight to the main
  // loop.
  fake.queue = {FakePlatform::Key(KeyEscape)};
  EXPECT_EQ(StartUp(wb, QUARNEL_TEST_DATA "/models/3ds/RotatingCube.3DS"), 0);
  ASSERT_NE(wb.objectImages.objectFileImage, nullptr);
  EXPECT_EQ(wb.objectImages.objectFileImage->at(0), 'M');
  EXPECT_EQ(wb.mesh.faceCount, 12);  // the cube (as `quarnel info` counts it), not the heart
  EXPECT_EQ(wb.mesh.vertexCount, 26);
  EXPECT_EQ(fake.log.front(), "present");  // straight into the main loop
  EXPECT_EQ(wb.layout.viewWidth, 880);
}

TEST(StartUp, EndsWithAnErrorWhenTheWindowCannotBeOpened) {
  Workbench wb;
  FakePlatform fake;
  wb.shell.platform = fake.Make();
  // Only the window call is replaced, so the failure comes from there alone.
  wb.shell.platform.openWindow = [](int, int) { return false; };
  testing::internal::CaptureStderr();
  EXPECT_EQ(StartUp(wb, ""), kNoWindowExitCode);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "quarnel: cannot open the window\n");
  EXPECT_TRUE(fake.log.empty());  // no picker, no frame
}
