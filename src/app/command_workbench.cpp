#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/commands.h"
#include "files/writers.h"
#include "platform/sdl_platform.h"
#include "shell/memory.h"
#include "shell/start_up.h"
#include "menu/workbench.h"

namespace {

const char kWorkbenchUsage[] =
    "usage: quarnel [FILE]\n"
    "       quarnel --save-as EXT [FILE]\n"
    "Opens the workbench window with FILE (3DS, PLY, ASC, LWO or MD2); without FILE\n"
    "the open-file picker is shown, and a cancel gives the built-in heart.\n"
    "--save-as obj (or off, 3ds, stl, ply, asc): \"process save\" writes the object in\n"
    "that format (objectA.obj, ...) whichever object format the menu shows.\n"
    "A FILE whose name starts with '-' is given after '--'.\n"
    "Escape ends the program. Other commands: quarnel info|convert|render --help\n";

// The lower-case extension when it names an object format "process save" can write in place
// of the menu's (.bin would write the chunk table, not the object), else "".
std::string ObjectSaveExtension(std::string extension) {
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  SaveFormat format;
  if (!SaveFormatOfName("object." + extension, format) || format == SaveFormat::Chunks) return "";
  return extension;
}

// Parses [--save-as EXT] [--] [FILE]. Returns the exit code for a finished run (help, usage
// error) or -1 with `file` (and `saveExtension`, when given) set when the workbench should start.
int ParseWorkbenchArguments(int argc, char** argv, std::string& file, std::string& saveExtension) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (!optionsEnded && IsHelpArgument(arg)) {
      std::fputs(kWorkbenchUsage, stdout);
      return 0;
    }
    if (!optionsEnded && (std::strcmp(arg, "--save-as") == 0 || std::strncmp(arg, "--save-as=", 10) == 0)) {
      const char* value = arg[9] == '=' ? arg + 10 : (i + 1 < argc ? argv[++i] : "");
      saveExtension = ObjectSaveExtension(value);
      if (saveExtension.empty()) {
        std::fprintf(stderr, "quarnel: --save-as takes obj, off, 3ds, stl, ply or asc, not \"%s\"\n%s",
                     value, kWorkbenchUsage);
        return 2;
      }
      continue;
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
  std::string firstFile, saveExtension;
  if (const int finished = ParseWorkbenchArguments(argc, argv, firstFile, saveExtension);
      finished >= 0)
    return finished;

  auto wb = std::make_unique<Workbench>();
  wb->commandSettings.saveExtension = saveExtension;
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
