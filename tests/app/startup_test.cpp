// Runs of the real program under SDL's dummy video driver, with scripted events.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <SDL.h>

#include <algorithm>
#include <vector>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl_platform.h"
#include "shell/start_up.h"
#include "menu/workbench.h"
#include "cli_fixture.h"

namespace {

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // standard output and error together
};

ProgramRun RunQuarnel(const std::string& script, const std::string& args) {
  // The time limit turns a program that never ends into a failure instead of a hung test.
  const CommandRun run = RunCommand("SDL_VIDEODRIVER=dummy QUARNEL_TEST_EVENTS='" + script +
                                    "' timeout 60 " + QUARNEL_EXE + " " + args + " 2>&1");
  return {run.exitCode, run.out};
}

}  // namespace

TEST(Startup, TheProgramRunsFromStartToEscapeAndEndsWithZero) {
  struct Case { const char* script; const char* args; };
  const Case cases[] = {
      {"key:Escape;wait:5;key:Escape", ""},  // cancel the picker, a few frames, Escape
      {"wait:3;key:Escape", QUARNEL_TEST_DATA "/models/3ds/test1.3ds"},
      {"wait:3;close", QUARNEL_TEST_DATA "/models/3ds/test1.3ds"},  // closing the window
      {"key:Escape;wait:2;size:0,0;wait:2;size:1100,700;wait:2;key:Escape", ""},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunQuarnel(c.script, c.args);
    EXPECT_EQ(run.exitCode, 0) << c.script << "\n" << run.output;
    EXPECT_EQ(run.output, "") << c.script;
  }
}

TEST(Startup, AnUnreadableFirstFileIsReportedAndTheProgramGoesOn) {
  const ProgramRun run = RunQuarnel("wait:2;key:Escape", QUARNEL_TEST_DATA "/models/invalid/empty.ply");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "File read error. \n");
}

TEST(Startup, UsageErrorsAndHelp) {
  const ProgramRun help = RunQuarnel("", "--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("usage: quarnel [FILE]"), std::string::npos);
  EXPECT_EQ(RunQuarnel("", "a b").exitCode, 2);
  const ProgramRun bad = RunQuarnel("key:Nope", "");
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.output.find("event script"), std::string::npos);
  // An unknown option is not taken for a file name.
  const ProgramRun option = RunQuarnel("wait:2;key:Escape", "--bogus");
  EXPECT_EQ(option.exitCode, 2);
  EXPECT_NE(option.output.find("quarnel: unknown option --bogus\nusage: quarnel [FILE]"),
            std::string::npos)
      << option.output;
  // --save-as names an object format "process save" can write.
  for (const char* args : {"--save-as wav", "--save-as=bin", "--save-as"}) {
    const ProgramRun save = RunQuarnel("wait:2;key:Escape", args);
    EXPECT_EQ(save.exitCode, 2) << args;
    EXPECT_NE(save.output.find("quarnel: --save-as takes obj, off, 3ds, stl, ply or asc"),
              std::string::npos)
        << save.output;
  }
  EXPECT_EQ(RunQuarnel("wait:2;key:Escape", "--save-as=OBJ " QUARNEL_TEST_DATA "/models/3ds/test1.3ds").exitCode, 0);
}

// With no display and no script the workbench says so and ends at once, whatever it was given.
TEST(Startup, WithoutADisplayTheProgramEndsAtOnce) {
  for (const char* args : {"", "--bogus", QUARNEL_TEST_DATA "/models/3ds/test1.3ds"}) {
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                                            "-u QUARNEL_TEST_EVENTS timeout 20 ") +
                                QUARNEL_EXE + " " + args + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), int(buffer.size()), pipe)) output += buffer.data();
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << args;
    if (std::strcmp(args, "--bogus") == 0) {
      EXPECT_EQ(WEXITSTATUS(status), 2) << output;
      continue;
    }
    EXPECT_EQ(WEXITSTATUS(status), 1) << args << "\n" << output;  // not 124: the time limit
    EXPECT_NE(output.find("quarnel: cannot open a window: "), std::string::npos) << output;
  }
}

TEST(Startup, InProcessResizeReallocatesTheViewBuffers) {
  Workbench wb;
  std::string error;
  ASSERT_TRUE(MakeSdlPlatform(wb.shell.platform, "wait:2;size:1000,700;wait:2;key:Escape;wait:9;close", error))
      << error;
  EXPECT_EQ(StartUp(wb, QUARNEL_TEST_DATA "/models/3ds/test1.3ds"), 0);
  EXPECT_EQ(wb.layout.viewWidth, 600);
  EXPECT_EQ(wb.layout.viewHeight, 656);
  EXPECT_EQ(wb.view.viewBuffer.size(), size_t(600) * 656 + 262144);
  EXPECT_EQ(wb.view.layerCounts.size(), size_t(600) * 656 + 262144);
}

TEST(Startup, PresentCopiesThePicturesIntoTheWindow) {
  Workbench wb;
  std::string error;
  ASSERT_TRUE(MakeSdlPlatform(wb.shell.platform, "wait:3;key:Escape;wait:9;close", error)) << error;
  EXPECT_EQ(StartUp(wb, QUARNEL_TEST_DATA "/models/3ds/test1.3ds"), 0);
  // The session (and its window) lives as long as the platform; find the window it made.
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 1000 && !window; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Quarnel");
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(surface->format->BytesPerPixel, 4);
  auto pixel = [&](int x, int y) {
    return static_cast<const uint32_t*>(surface->pixels)[size_t(y) * (surface->pitch / 4) + x] &
           0xFFFFFFu;
  };
  const Layout& l = wb.layout;
  int panelInk = 0, mismatches = 0;
  for (int y = 0; y < std::min(surface->h, l.squareTop + 400); ++y)
    for (int x = l.viewWidth; x < std::min(surface->w, l.viewWidth + l.panelWidth); ++x) {
      const uint32_t expected = wb.menuPanel[size_t(y) * l.panelWidth + (x - l.viewWidth)] & 0xFFFFFFu;
      mismatches += pixel(x, y) != expected;
      panelInk += expected != 0;
    }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(panelInk, 1000);  // the menu texts are there
  int statusInk = 0;
  for (int y = 1; y < 31; ++y)
    for (int x = 1; x < 501; ++x) {
      ASSERT_EQ(pixel(x, y), wb.statusBar[size_t(y - 1) * 500 + (x - 1)] & 0xFFFFFFu);
      statusInk += pixel(x, y) != 0;
    }
  EXPECT_GT(statusInk, 50);  // the display-mode text over the view's first row
}

// Whatever the window surface held (parts of old frames after a resize), a present leaves
// black where no picture goes: between the status strip and the panel, and beside and below
// the pictures.
// Puts the SDL layer under `wb`, opens a 300 x 200 window and returns its surface; null when
// any step fails or the surface does not hold 32-bit pixels.
static SDL_Surface* OpenWindowSurface(Workbench& wb) {
  std::string error;
  if (!MakeSdlPlatform(wb.shell.platform, "", error) || !wb.shell.platform.openWindow(300, 200))
    return nullptr;
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 1000 && !window; ++id) window = SDL_GetWindowFromID(id);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  return surface && surface->format->BytesPerPixel == 4 ? surface : nullptr;
}

TEST(Startup, APresentPaintsUncoveredAreasBlack) {
  Workbench wb;
  SDL_Surface* surface = OpenWindowSurface(wb);
  ASSERT_NE(surface, nullptr);
  const Platform& platform = wb.shell.platform;
  const std::vector<uint32_t> grey(100 * 50, 0x00808080u), white(40 * 20, 0x00FFFFFFu);
  const Blit blits[2] = {{grey.data(), 100, 50, 0, 30}, {white.data(), 40, 20, 1, 1}};
  // At once, and in the background, ended by the wait for it or by the next event poll.
  const char* ways[] = {"present", "background, finish", "background, poll"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 0, 0));
    if (std::strcmp(way, "present") == 0) {
      platform.present(blits, 2);
    } else {
      platform.presentInBackground(blits, 2, nullptr);
      WindowEvent event;
      if (std::strcmp(way, "background, poll") == 0) {
        platform.pollEvent(event);
      } else {
        platform.finishPresent();
      }
    }
    int red = 0, greyCount = 0, whiteCount = 0;
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        const uint32_t p =
            static_cast<const uint32_t*>(surface->pixels)[size_t(y) * (surface->pitch / 4) + x] & 0xFFFFFFu;
        red += p == 0xFF0000u;
        greyCount += p == 0x808080u;
        whiteCount += p == 0xFFFFFFu;
        const bool inGrey = x < 100 && y >= 30 && y < 80, inWhite = x >= 1 && x < 41 && y >= 1 && y < 21;
        if (!inGrey && !inWhite) {
          ASSERT_EQ(p, 0u) << x << "," << y;
        }
      }
    EXPECT_EQ(red, 0);
    EXPECT_EQ(greyCount, 100 * 50);
    EXPECT_EQ(whiteCount, 40 * 20);
  }
}

// Frames presented in the background after the first write only what differs from the window
// surface; the surface must still end up holding exactly the pictures over black, whatever
// changed in them or was left on the surface. The view is 150 pixels wide so that its rows end
// in a partial block of the comparison.
TEST(Startup, BackgroundPresentsLeaveTheSurfaceEqualToThePictures) {
  Workbench wb;
  SDL_Surface* surface = OpenWindowSurface(wb);
  ASSERT_NE(surface, nullptr);
  const Platform& platform = wb.shell.platform;
  constexpr int kW = 150, kH = 60;
  std::vector<uint32_t> view(kW * kH, 0x00808080u);
  const std::vector<uint32_t> strip(40 * 20, 0x00FFFFFFu);
  const Blit blits[2] = {{view.data(), kW, kH, 0, 30}, {strip.data(), 40, 20, 1, 35}};
  auto pixel = [surface](int x, int y) -> uint32_t& {
    return static_cast<uint32_t*>(surface->pixels)[size_t(y) * size_t(surface->pitch / 4) + size_t(x)];
  };
  auto present = [&] {
    platform.presentInBackground(blits, 2, nullptr);
    platform.finishPresent();
  };
  present();  // the first one writes everything

  struct Case { const char* name; int x, y, width; bool onSurface; };
  const Case cases[] = {
      {"nothing changed", 0, 0, 0, false},
      {"the first pixel of a row", 0, 3, 1, false},
      {"the last pixel of a row, in its partial block", kW - 1, 7, 1, false},
      {"a run across a block border", 60, 9, 10, false},
      {"a whole row", 0, 59, kW, false},
      {"a pixel under the strip that overlaps the view", 5, 10, 1, false},
      {"a stray pixel left on the surface where nothing is drawn", 250, 150, 1, true},
      {"a stray pixel left on the surface under the view", 140, 40, 1, true},
  };
  uint32_t colour = 0x00102030u;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    colour += 0x00010101u;
    for (int x = c.x; x < c.x + c.width; ++x) {
      if (c.onSurface)
        pixel(x, c.y) = colour;
      else
        view[size_t(c.y) * kW + size_t(x)] = colour;
    }
    present();
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        uint32_t want = 0;
        if (x < kW && y >= 30 && y < 30 + kH) want = view[size_t(y - 30) * kW + size_t(x)];
        if (x >= 1 && x < 41 && y >= 35 && y < 55) want = strip[size_t(y - 35) * 40 + size_t(x - 1)];
        ASSERT_EQ(pixel(x, y) & 0xFFFFFFu, want) << x << "," << y;
      }
  }
}

TEST(Startup, TheWindowIsTitledQuarnelWithTheClassZorvel) {
  if (std::system("command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null") != 0)
    GTEST_SKIP() << "needs xvfb-run and xwininfo";
  // A real X server: the window's name and class as the window manager sees them, looked up as
  // soon as the window is there (the program ends itself after 100 frames, which a fast frame
  // makes well under two seconds). The X libraries' own allocations are no concern of this run,
  // hence no leak check.
  const std::string command =
      "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 timeout 60 xvfb-run -a -s '-screen 0 "
      "1280x1024x24' sh -c \"QUARNEL_TEST_EVENTS='wait:100;key:Escape' " QUARNEL_EXE
      " " QUARNEL_TEST_DATA "/models/3ds/test1.3ds & until xwininfo -root -children | "
      "grep -q Zorvel; do sleep 0.05; done; xwininfo -root -children; wait\" 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::array<char, 256> buffer;
  while (fgets(buffer.data(), int(buffer.size()), pipe)) output += buffer.data();
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_NE(output.find("\"Quarnel\": (\"Zorvel\" \"Zorvel\")"), std::string::npos) << output;
}

// SIGTERM ends the program on a real X server: cleanly from the main loop, and at once while
// the "File read error. " message box waits for its button.
TEST(Startup, TerminationIsHonouredAlsoWhileAMessageBoxIsUp) {
  if (std::system("command -v xvfb-run >/dev/null") != 0) GTEST_SKIP() << "needs xvfb-run";
  const struct {
    const char* file;
    int exitCode;
  } cases[] = {
      {QUARNEL_TEST_DATA "/models/3ds/test1.3ds", 0},
      {QUARNEL_TEST_DATA "/models/invalid/empty.ply", 128 + 15},
  };
  for (const auto& c : cases) {
    const std::string command =
        std::string("ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 timeout 60 xvfb-run -a -s "
                    "'-screen 0 1280x1024x24' sh -c '") +
        QUARNEL_EXE + " " + c.file + " & p=$!; sleep 4; kill -TERM $p; wait $p; echo exit=$?' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), int(buffer.size()), pipe)) output += buffer.data();
    pclose(pipe);
    // Where SDL cannot show a box on this server (no zenity, no fonts), the text goes to
    // standard error and the run goes on as from the main loop.
    if (c.exitCode != 0 && output.find("File read error. \n") != std::string::npos) {
      EXPECT_NE(output.find("exit=0\n"), std::string::npos) << output;
      GTEST_SKIP() << "no message box can be shown on this X server";
    }
    EXPECT_NE(output.find("exit=" + std::to_string(c.exitCode) + "\n"), std::string::npos)
        << c.file << "\n" << output;
  }
}

TEST(Startup, AnObjectChosenInThePickerTurnsInTheView) {
  Workbench wb;
  // The picker starts beside the file chosen last; Enter opens the marked file.
  wb.files.objectFileName = QUARNEL_TEST_DATA "/models/3ds/RotatingCube.3DS";
  std::string error;
  // (The closes end a run that went wrong somewhere instead of leaving it running.)
  ASSERT_TRUE(MakeSdlPlatform(wb.shell.platform,
                              "key:Return;wait:4;key:Escape;wait:9;close;wait:9;close", error))
      << error;
  EXPECT_EQ(StartUp(wb, ""), 0);
  EXPECT_EQ(wb.files.objectFileName, QUARNEL_TEST_DATA "/models/3ds/RotatingCube.3DS");
  EXPECT_EQ(wb.mesh.faceCount, 12);
  const Layout& l = wb.layout;
  const size_t n = size_t(l.viewWidth) * l.viewHeight;
  const auto lit = std::count_if(wb.view.viewBuffer.begin(), wb.view.viewBuffer.begin() + n,
                                 [](uint32_t p) { return (p & 0xFFFFFFu) != 0; });
  EXPECT_GT(lit, 1000);  // the cube is drawn; the view is no longer black
  EXPECT_LT(lit, long(n));
  EXPECT_NE(wb.viewState.angleY, 0u);  // and it turns, one step per frame
}

TEST(Startup, AFileDroppedOnTheWindowReplacesTheObject) {
  Workbench wb;
  std::string error;
  ASSERT_TRUE(MakeSdlPlatform(wb.shell.platform,
                              "wait:2;drop:" QUARNEL_TEST_DATA "/models/3ds/test1.3ds;wait:2;"
                              "key:Escape;wait:9;close",
                              error))
      << error;
  EXPECT_EQ(StartUp(wb, QUARNEL_TEST_DATA "/models/3ds/RotatingCube.3DS"), 0);
  EXPECT_EQ(wb.mesh.faceCount, 108);  // test1.3ds, as `quarnel info` counts it
  EXPECT_EQ(wb.files.objectFileName, QUARNEL_TEST_DATA "/models/3ds/test1.3ds");
}

// Pointer moves queued one after another reach the program as their last one, so a slow frame
// cannot pile them up ahead of a click; a move is never folded across a button.
TEST(Startup, QueuedPointerMovesFoldIntoTheLastButNotAcrossAButton) {
  Platform platform;
  std::string error;
  ASSERT_TRUE(MakeSdlPlatform(platform, "", error)) << error;
  WindowEvent drain;
  while (platform.pollEvent(drain)) {
  }
  auto push = [](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  };
  push(SDL_MOUSEMOTION, 1, 1);
  push(SDL_MOUSEMOTION, 2, 2);
  push(SDL_MOUSEBUTTONDOWN, 5, 5);
  push(SDL_MOUSEMOTION, 3, 3);
  push(SDL_MOUSEMOTION, 4, 4);
  push(SDL_MOUSEMOTION, 6, 6);
  push(SDL_MOUSEBUTTONUP, 7, 7);
  push(SDL_MOUSEMOTION, 8, 8);
  const struct {
    EventType type;
    int x;
  } expected[] = {{EventType::MouseMove, 2}, {EventType::LeftDown, 5}, {EventType::MouseMove, 6},
                  {EventType::LeftUp, 7},    {EventType::MouseMove, 8}};
  for (const auto& e : expected) {
    WindowEvent event;
    ASSERT_TRUE(platform.pollEvent(event));
    EXPECT_EQ(event.type, e.type);
    EXPECT_EQ(event.x, e.x);
    EXPECT_EQ(event.y, e.x);
  }
  WindowEvent rest;
  EXPECT_FALSE(platform.pollEvent(rest));
}
