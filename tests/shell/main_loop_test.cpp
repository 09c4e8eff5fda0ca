/*
 * Drives the frame loop, painting and resizing through a fake platform that plays back queued
 * events and logs presents, sleeps and events. A frame presents the picture, sleeps unless a
 * full-speed mode is on, then takes at most one event. The fixture builds a workbench by hand,
 * while the buffer comparison runs the whole of StartUp first to have an object to draw. Expected
 * logs are compared entry by entry, so they pin the order of the steps as well as their number.
 */
#include "shell/main_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "base/virtual_keys.h"
#include "fake_platform.h"
#include "shell/present.h"
#include "shell/start_up.h"
#include "shell/window_input.h"
#include "shell/window_proc.h"
#include "menu/workbench.h"

namespace {

// ComputeLayout has to run before AllocateViewBuffers, which takes its sizes from the layout. No
// object is loaded and the menu panel stays unassigned, so a test that needs the panel fills it
// itself.
struct MainLoopTest : testing::Test {
  Workbench wb;
  FakePlatform fake;
  void SetUp() override {
    wb.shell.platform = fake.Make();
    ConnectWindowCalls(wb);
    ComputeLayout(wb.layout, 1000, 700);
    AllocateViewBuffers(wb.view, wb.layout);
  }
};

}  // namespace

TEST(MainLoop, SleepsOnlyWhenNoFullSpeedModeIsOn) {
  struct Case { int item; uint8_t state; bool sleeps; };
  // A nonzero state does not by itself keep the loop awake: the displayed model at 21 still
  // sleeps, while the edit, spline and speed items do not.
  const Case cases[] = {
      {ItemSetSpeed, 0, true},          {ItemSetSpeed, 1, false},
      {ItemEditMesh, 1, false},         {ItemEditMesh, 3, false},
      {ItemSelectBezierObject, 2, false}, {ItemSplineObject, 1, false},
      {ItemRunStop, 0, true},           {ItemDisplayingModel, 21, true},
  };
  for (const Case& c : cases) {
    MenuStates menu = InitialMenuStates();
    menu[c.item] = c.state;
    EXPECT_EQ(ShouldSleep(menu), c.sleeps) << "item " << c.item << " state " << int(c.state);
  }
}

TEST_F(MainLoopTest, HandlesOneQueuedEventPerFrameAndEndsOnEscape) {
  // The log shows an event as type/value, so 'A' appears as 1/65 and Escape as 1/27. Escape is
  // taken at the end of the third frame, which is why a fourth present and sleep follow without an
  // event.
  fake.queue = {FakePlatform::Key('A'), FakePlatform::Key('B'), FakePlatform::Key(KeyEscape)};
  EXPECT_EQ(RunMainLoop(wb), 0);
  const std::vector<std::string> expected = {
      "present", "sleep 8", "event 1/65",  //
      "present", "sleep 8", "event 1/66",  //
      "present", "sleep 8", "event 1/27",  //
      "present", "sleep 8"};               // the frame after Escape, then the loop ends
  EXPECT_EQ(fake.log, expected);
}

TEST_F(MainLoopTest, AFramesPresentRunsThroughThePauseAndEndsBeforeAnEventOrTheEnd) {
  fake.background = true;
  // SetUp made its platform before the flag was set, so it is made again to get the background
  // present.
  wb.shell.platform = fake.Make();
  fake.queue = {FakePlatform::Key('A'), FakePlatform::Key(KeyEscape)};
  EXPECT_EQ(RunMainLoop(wb), 0);
  // The first "finish present" of a frame comes before a new present is started. The second comes
  // after the sleep, so the present overlaps the pause but is over before an event is handled or
  // the loop returns.
  const std::vector<std::string> expected = {
      "finish present", "present later", "sleep 8", "finish present", "event 1/65",  //
      "finish present", "present later", "sleep 8", "finish present", "event 1/27",  //
      "finish present", "present later", "sleep 8", "finish present"};
  EXPECT_EQ(fake.log, expected);
  // Repaints outside the frame (progress texts, window requests) still end before returning.
  fake.log.clear();
  PaintWindow(wb);
  EXPECT_EQ(fake.log, std::vector<std::string>{"present"});
}

TEST(MainLoop, BuffersFilledDuringThePauseGiveTheSameFrames) {
  // Two started workbenches with the heart: one fills every frame's buffers itself, the other
  // also gets them filled ahead after each present. Settings change between frames, so the
  // spares filled for the last frame do not always fit the next one.
  FakePlatform plainFake, aheadFake;
  aheadFake.background = true;
  Workbench plain, ahead;
  for (auto [wb, fake] : {std::pair{&plain, &plainFake}, std::pair{&ahead, &aheadFake}}) {
    fake->screenWidth = 800;
    fake->screenHeight = 600;
    wb->shell.platform = fake->Make();
    // The first Escape cancels the picker and the second ends the loop that StartUp runs. That
    // leaves the quit flag set, so it is cleared below before more frames are stepped.
    fake->queue = {FakePlatform::Key(KeyEscape), FakePlatform::Key(KeyEscape)};
    ASSERT_EQ(StartUp(*wb, ""), 0);  // cancelled picker: the heart
    wb->shell.quitPosted = false;
  }
  struct Change { const char* what; int item; uint8_t state; };
  // Item -1 changes nothing and -2 asks for a resize; neither may be used as a menu index. The
  // settings pile up from row to row, so the shadow rows and the resize still run with the Gouraud
  // model. Motion blur is on at state 0, the shadow at state 1.
  const Change changes[] = {
      {"none", -1, 0},
      {"motion blur on", ItemMotionBlur, 0},    {"motion blur off", ItemMotionBlur, 1},
      {"fur (white background)", ItemDisplayingModel, 21},
      {"weighted transparency (four depths)", ItemDisplayingModel, 19},
      {"Gouraud", ItemDisplayingModel, 2},
      {"display shadow on", ItemDisplayShadow, 1}, {"display shadow off", ItemDisplayShadow, 0},
      {"resize", -2, 0},
  };
  for (const Change& c : changes) {
    for (Workbench* wb : {&plain, &ahead}) {
      if (c.item >= 0) wb->menu[size_t(c.item)] = c.state;
      if (c.item == -2) WindowProc(*wb, FakePlatform::Of(EventType::Size, 720, 560));
    }
    // The first frame after a change meets spares filled under the old settings, the second meets
    // spares filled under the new ones.
    for (int frame = 0; frame < 2; ++frame) {
      SCOPED_TRACE(std::string(c.what) + ", frame " + std::to_string(frame));
      FrameStep(plain);
      FrameStep(ahead);
      // The buffers have room past the view, so the comparisons stop at the view's pixel count.
      const size_t n = size_t(plain.layout.viewWidth) * plain.layout.viewHeight;
      ASSERT_EQ(n, size_t(ahead.layout.viewWidth) * ahead.layout.viewHeight);
      EXPECT_TRUE(std::equal(plain.view.viewBuffer.begin(), plain.view.viewBuffer.begin() + n,
                             ahead.view.viewBuffer.begin()));
      EXPECT_TRUE(std::equal(plain.view.pickBuffer.begin(), plain.view.pickBuffer.begin() + n,
                             ahead.view.pickBuffer.begin()));
      EXPECT_TRUE(std::equal(plain.view.depthBuffer.begin(), plain.view.depthBuffer.begin() + n,
                             ahead.view.depthBuffer.begin()));
      // The spares were filled for the next frame (the plain one never has any).
      EXPECT_TRUE(ahead.view.spareFills.pick);
      // Model 19 is the one setting here for which a depth spare is not demanded.
      EXPECT_TRUE(ahead.view.spareFills.depth || ahead.menu[ItemDisplayingModel] == 19);
      EXPECT_FALSE(plain.view.spareFills.pick);
    }
  }
}

TEST_F(MainLoopTest, FullSpeedNeverSleepsAndClosingTheWindowEndsWithZero) {
  wb.menu[ItemSetSpeed] = 1;
  // The exit code starts at 5 so that the 0 returned below must come from closing the window, not
  // from a default.
  wb.shell.exitCode = 5;
  fake.queue = {FakePlatform::Of(EventType::MouseMove, 3, 4), FakePlatform::Of(EventType::Destroy)};
  EXPECT_EQ(RunMainLoop(wb), 0);
  for (const std::string& entry : fake.log) EXPECT_NE(entry, "sleep 8");
  // One frame for each of the two events, plus the frame that still runs after Destroy: 2 + 1 = 3.
  EXPECT_EQ(fake.blits.size(), 3u);
}

TEST_F(MainLoopTest, FrameStepMarksEveryViewPixelUnpickedAndPresents) {
  const size_t n = size_t(wb.layout.viewWidth) * wb.layout.viewHeight;
  FrameStep(wb);
  for (size_t i = 0; i < n; ++i) ASSERT_EQ(wb.view.pickBuffer[i], -1) << i;
  EXPECT_EQ(wb.view.pickBuffer[n], 0);  // the spare room is not part of the view
  EXPECT_EQ(fake.log, std::vector<std::string>{"present"});
}

TEST_F(MainLoopTest, PaintBlitsViewThenStatusStripThenPanelAtTheirPlaces) {
  // An empty panel would be left out of the paint, so it needs pixels for the third blit to
  // appear.
  wb.menuPanel.assign(size_t(wb.layout.viewHeight) * 2400, 0);
  PaintWindow(wb);
  ASSERT_EQ(fake.blits.size(), 1u);
  const std::vector<Blit>& b = fake.blits[0];
  ASSERT_EQ(b.size(), 3u);
  const Layout& l = wb.layout;
  EXPECT_EQ(b[0].pixels, wb.view.viewBuffer.data());
  EXPECT_EQ((std::array{b[0].x, b[0].y, b[0].width, b[0].height}),
            (std::array{0, 30, l.viewWidth, l.viewHeight}));
  EXPECT_EQ(b[1].pixels, wb.statusBar.data());
  // The strip covers rows 1 to 30 and the view starts at row 30, so they share a row. Listing the
  // strip after the view puts it on top there.
  EXPECT_EQ((std::array{b[1].x, b[1].y, b[1].width, b[1].height}), (std::array{1, 1, 500, 30}));
  EXPECT_EQ(b[2].pixels, wb.menuPanel.data());
  EXPECT_EQ((std::array{b[2].x, b[2].y, b[2].width, b[2].height}),
            (std::array{l.viewWidth, 0, l.panelWidth, l.squareTop + 400}));
}

TEST_F(MainLoopTest, PaintSkipsPicturesWhoseBuffersAreMissing) {
  ReleaseViewBuffers(wb.view);
  PaintWindow(wb);  // no menu panel, no view buffer: only the status strip can be shown
  ASSERT_EQ(fake.blits.size(), 1u);
  ASSERT_EQ(fake.blits[0].size(), 1u);
  EXPECT_EQ(fake.blits[0][0].pixels, wb.statusBar.data());
}

TEST_F(MainLoopTest, ResizeLaysOutAgainAndReallocatesTheViewBuffers) {
  struct Case { int width, height, viewWidth, viewHeight; };
  // A size of 0 x 0 gives the smallest view. In the last case 1038 - 400 = 638 is cut to 632, the
  // next multiple of 8 below.
  const Case cases[] = {{0, 0, 240, 368}, {1904, 1001, 1504, 952}, {1038, 500, 632, 456}};
  for (const Case& c : cases) {
    wb.viewState.zoom = 123;
    WindowProc(wb, FakePlatform::Of(EventType::Size, c.width, c.height));
    EXPECT_EQ(wb.layout.viewWidth, c.viewWidth);
    EXPECT_EQ(wb.layout.viewHeight, c.viewHeight);
    const size_t n = size_t(c.viewWidth) * c.viewHeight;
    // All three sizes cover the same view pixels plus 262144 spare ones: four depth elements per
    // pixel (4 x 262144 = 1048576) and one mask byte per eight pixels (262144 / 8 = 32768).
    EXPECT_EQ(wb.view.viewBuffer.size(), n + 262144);
    EXPECT_EQ(wb.view.depthBuffer.size(), 4 * n + 1048576);
    EXPECT_EQ(wb.view.shadowMask.size(), n / 8 + 32768);
    EXPECT_EQ(wb.viewState.zoom, 123);  // a resize keeps the zoom
  }
}

TEST_F(MainLoopTest, FrameStepTurnsTheObjectUnlessTheWavePictureIsShown) {
  const size_t n = size_t(wb.layout.viewWidth) * wb.layout.viewHeight;
  struct Case { uint8_t drawWave; uint32_t angleAfter; };
  for (const Case c : {Case{0, 1}, Case{1, 0}}) {
    wb.viewState.angleY = 0;
    wb.menu[ItemDrawWave] = c.drawWave;
    // The view gets a marker colour and the strip is zeroed, so whatever is found afterwards was
    // written by this one frame.
    std::fill_n(wb.view.viewBuffer.begin(), n, 0x00FF00FFu);
    std::fill(wb.statusBar.begin(), wb.statusBar.end(), 0u);
    FrameStep(wb);
    EXPECT_EQ(wb.viewState.angleY, c.angleAfter) << int(c.drawWave);
    EXPECT_EQ(std::count(wb.view.viewBuffer.begin(), wb.view.viewBuffer.begin() + n, 0x00FF00FFu),
              0);  // the frame (or the cleared wave picture) replaced the old view
    // The mode name is in the status strip when the frame is presented.
    EXPECT_GT(std::count_if(wb.statusBar.begin(), wb.statusBar.end(), [](uint32_t p) { return p != 0; }),
              20);
  }
}
