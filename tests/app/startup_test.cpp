// Runs of the real program under SDL's dummy video driver, with scripted events.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/sdl_platform.h"
#include "shell/start_up.h"
#include "shell/workbench.h"

namespace {

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // standard output and error together
};

ProgramRun RunQuarnel(const std::string& script, const std::string& args) {
  // The time limit turns a program that never ends into a failure instead of a hung test.
  const std::string command = "SDL_VIDEODRIVER=dummy QUARNEL_TEST_EVENTS='" + script +
                              "' timeout 60 " + QUARNEL_EXE + " " + args + " 2>&1";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 256> buffer;
  while (fgets(buffer.data(), int(buffer.size()), pipe)) run.output += buffer.data();
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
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
}

TEST(Startup, InProcessResizeReallocatesTheViewBuffers) {
  Workbench wb;
  std::string error;
  ASSERT_TRUE(MakeSdlPlatform(wb.shell.platform, "wait:2;size:1000,700;wait:2;key:Escape", error))
      << error;
  EXPECT_EQ(StartUp(wb, QUARNEL_TEST_DATA "/models/3ds/test1.3ds"), 0);
  EXPECT_EQ(wb.layout.viewWidth, 600);
  EXPECT_EQ(wb.layout.viewHeight, 656);
  EXPECT_EQ(wb.view.viewBuffer.size(), size_t(600) * 656 + 262144);
  EXPECT_EQ(wb.view.layerCounts.size(), size_t(600) * 656 + 262144);
}
