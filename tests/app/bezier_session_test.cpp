// A session of the real program (start-up, main loop, SDL under the dummy video driver): the
// user selects the teapot, switches its control nets on, drags a control point by its marker
// and the teapot changes shape.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "menu/menu_panel.h"
#include "menu/menu_states.h"
#include "base/virtual_keys.h"
#include "platform/sdl_platform.h"
#include "shapes/bezier_objects.h"
#include "shell/start_up.h"
#include "menu/workbench.h"

namespace {

// One user action: after `waits` frames, the events that `make` finds for the live program.
struct Step {
  int waits;
  std::function<std::vector<WindowEvent>(Workbench&)> make;
};

WindowEvent Mouse(EventType type, int x, int y) {
  WindowEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  return e;
}

std::vector<WindowEvent> Click(int x, int y) {
  return {Mouse(EventType::LeftDown, x, y), Mouse(EventType::LeftUp, x, y)};
}

// The item's key opens its popup (wherever the list is scrolled), then a click on value `value`.
std::vector<Step> ChooseValue(int key, int value) {
  return {{1,
           [key](Workbench&) {
             WindowEvent e;
             e.type = EventType::KeyDown;
             e.key = key;
             return std::vector<WindowEvent>{e};
           }},
          {1, [value](Workbench& wb) {
             if (size_t(value) + 1 >= wb.menuUi.popup.size()) return std::vector<WindowEvent>{};
             const PopupRecord& r = wb.menuUi.popup[size_t(value)];
             return Click(wb.layout.viewWidth + (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
           }}};
}

class Session {
 public:
  explicit Session(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {}
  bool Poll(Workbench& wb, WindowEvent& event) {
    while (pending_.empty()) {
      if (steps_.empty()) {
        WindowEvent escape;
        escape.type = EventType::KeyDown;
        escape.key = KeyEscape;
        pending_.push_back(escape);
        break;
      }
      if (steps_.front().waits > 0) {
        --steps_.front().waits;
        return false;
      }
      for (const WindowEvent& e : steps_.front().make(wb)) pending_.push_back(e);
      steps_.pop_front();
    }
    event = pending_.front();
    pending_.pop_front();
    return true;
  }

 private:
  std::deque<Step> steps_;
  std::deque<WindowEvent> pending_;
};

int RunProgram(Workbench& wb, std::vector<Step> steps) {
  std::string error;
  if (!MakeSdlPlatform(wb.shell.platform, "", error)) {
    ADD_FAILURE() << error;
    return -1;
  }
  auto session = std::make_shared<Session>(std::move(steps));
  Workbench* w = &wb;
  wb.shell.platform.pollEvent = [session, w](WindowEvent& event) { return session->Poll(*w, event); };
  return StartUp(wb, QUARNEL_TEST_DATA "/models/3ds/RotatingCube.3DS");
}

TEST(BezierSession, DraggingAControlPointReshapesTheTeapot) {
  auto wb = std::make_unique<Workbench>();
  std::vector<Step> steps = ChooseValue('B', BezierPot);     // "select Bezier object"
  for (const Step& s : ChooseValue('E', 1)) steps.push_back(s);  // "edit Bezier object" on

  // Press on a control point's marker as the last frame drew it, move 40 right and 25 down,
  // let a few frames draw the drag, release.
  int picked = -1, pressX = 0, pressY = 0;
  std::vector<Vec3> pointsBefore;
  steps.push_back({3, [&](Workbench& w) {
                     std::vector<WindowEvent> none;
                     const int width = w.layout.viewWidth, height = w.layout.viewHeight;
                     for (int y = height / 4; y < 3 * height / 4 && picked < 0; ++y)
                       for (int x = width / 4; x < 3 * width / 4 && picked < 0; ++x) {
                         const int32_t p = w.view.pickBuffer[size_t(y) * size_t(width) + size_t(x)];
                         if (p >= 0) picked = p, pressX = x, pressY = y + kViewTop;
                       }
                     if (picked < 0) return none;
                     pointsBefore.assign(BezierControlPoints(w.bezier),
                                         BezierControlPoints(w.bezier) + BezierPointCount(w.bezier));
                     return std::vector<WindowEvent>{Mouse(EventType::LeftDown, pressX, pressY),
                                                     Mouse(EventType::MouseMove, pressX + 40, pressY + 25)};
                   }});
  steps.push_back({3, [&](Workbench&) {
                     return std::vector<WindowEvent>{Mouse(EventType::LeftUp, pressX + 40, pressY + 25)};
                   }});
  steps.push_back({3, [](Workbench&) { return std::vector<WindowEvent>{}; }});

  ASSERT_EQ(RunProgram(*wb, std::move(steps)), 0);
  ASSERT_EQ(wb->menu[ItemSelectBezierObject], BezierPot);
  ASSERT_EQ(wb->mesh.faceCount, 3840);
  ASSERT_GE(picked, 0) << "no control point marker in the middle of the view";
  ASSERT_EQ(pointsBefore.size(), 306u);

  // The picked point moved by the drag (45 pixels at the zoom of half the view height); no
  // other point moved.
  const Vec3* after = BezierControlPoints(wb->bezier);
  for (int k = 0; k < 306; ++k) {
    const Vec3 d = after[k] - pointsBefore[size_t(k)];
    const float moved = std::sqrt(dot(d, d)) * wb->viewState.zoom;
    if (k == picked)
      EXPECT_NEAR(moved, std::sqrt(40.0f * 40 + 25 * 25), 1.0f);
    else
      ASSERT_EQ(moved, 0.0f) << k;
  }

  // The surface changed: the teapot tessellated as unpacked and as edited differ.
  BezierState fresh;
  UnpackBezierTables(fresh);
  Mesh original, edited;
  BezierView front;
  front.scaledViewRotation = {100, 0, 0, 0, 100, 0, 0, 0, 100};
  SetUpBezierObject(fresh, BezierPot, original);
  TessellateBezierObject(fresh, original, front, {});
  TessellateBezierObject(wb->bezier, edited, front, {});
  int differ = 0;
  for (int32_t i = 0; i < original.vertexCount; ++i) {
    const Vec3 d = original.vertices[size_t(i)] - edited.vertices[size_t(i)];
    differ += dot(d, d) > 1e-4f;
  }
  EXPECT_GT(differ, 8);
}

}  // namespace
