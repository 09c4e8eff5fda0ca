#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/commands.h"
#include "platform/sdl_platform.h"
#include "shell/memory.h"
#include "shell/start_up.h"
#include "shell/workbench.h"

namespace {

const char kWorkbenchUsage[] =
    "usage: quarnel [FILE]\n"
    "Opens the workbench window with FILE (3DS, PLY, ASC, LWO or MD2); without FILE\n"
    "the open-file picker is shown, and a cancel gives the built-in heart.\n"
    "A FILE whose name starts with '-' is given after '--'.\n"
    "Escape ends the program. Other commands: quarnel info|convert|render --help\n";

// Parses [--] [FILE]. Returns the exit code for a finished run (help, usage error) or -1 with
// `file` set when the workbench should start.
int ParseWorkbenchArguments(int argc, char** argv, std::string& file) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (!optionsEnded && IsHelpArgument(arg)) {
      std::fputs(kWorkbenchUsage, stdout);
      return 0;
    }
    if (!optionsEnded && std::strcmp(arg, "--") == 0) {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
      std::fprintf(stderr, "quarnel: unknown option %s\n%s", arg, kWorkbenchUsage);
      return 2;
    }
    if (!file.empty()) {
      std::fprintf(stderr, "quarnel: more than one file\n%s", kWorkbenchUsage);
      return 2;
    }
    file = arg;
  }
  return -1;
}

}  // namespace

int RunWorkbench(int argc, char** argv) {
  std::string firstFile;
  if (const int finished = ParseWorkbenchArguments(argc, argv, firstFile); finished >= 0)
    return finished;

  auto wb = std::make_unique<Workbench>();
  const char* script = std::getenv("QUARNEL_TEST_EVENTS");
  std::string error;
  if (!MakeSdlPlatform(wb->shell.platform, script ? script : "", error)) {
    std::fprintf(stderr, "quarnel: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  // Without a display SDL falls back to a driver that shows nothing; unless a script drives
  // the run, nobody could ever use or close the window.
  if (!script && SdlVideoIsHeadless()) {
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "quarnel: cannot open a window: %s\n",
                 display && *display ? "the video driver shows no window on any display"
                                     : "no display (DISPLAY is not set)");
    return 1;
  }
  return GuardMemory(&wb->shell.platform, [&] { return StartUp(*wb, firstFile); });
}
