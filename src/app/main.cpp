#include <cstring>

#include "app/commands.h"
#include "shell/memory.h"

int main(int argc, char** argv) {
  // Exhausted memory anywhere ends with "Memory fail." and a non-zero exit code; the workbench
  // shows it in a message box itself, the sub-commands on standard error.
  return GuardMemory(nullptr, [&] {
    if (argc >= 2) {
      // argv[1] names the sub-command; the handlers see their own arguments from argv[1] on.
      if (std::strcmp(argv[1], "info") == 0) return RunInfo(argc - 1, argv + 1);
      if (std::strcmp(argv[1], "convert") == 0) return RunConvert(argc - 1, argv + 1);
      if (std::strcmp(argv[1], "render") == 0) return RunRender(argc - 1, argv + 1);
      if (std::strcmp(argv[1], "apply") == 0) return RunApply(argc - 1, argv + 1);
    }
    return RunWorkbench(argc, argv);
  });
}
