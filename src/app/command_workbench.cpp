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

int RunWorkbench(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::strcmp(argv[1], "--help") == 0 ||
                                 std::strcmp(argv[1], "-h") == 0))) {
    std::fprintf(argc > 2 ? stderr : stdout,
                 "usage: quarnel [FILE]\n"
                 "Opens the workbench window with FILE (3DS, PLY, ASC, LWO or MD2); without FILE\n"
                 "the open-file picker is shown, and a cancel gives the built-in heart.\n"
                 "Escape ends the program. Other commands: quarnel info|convert|render --help\n");
    return argc > 2 ? 2 : 0;
  }
  const std::string firstFile = argc == 2 ? argv[1] : "";

  auto wb = std::make_unique<Workbench>();
  const char* script = std::getenv("QUARNEL_TEST_EVENTS");
  std::string error;
  if (!MakeSdlPlatform(wb->shell.platform, script ? script : "", error)) {
    std::fprintf(stderr, "quarnel: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  return GuardMemory(&wb->shell.platform, [&] { return StartUp(*wb, firstFile); });
}
