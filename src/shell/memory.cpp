#include "shell/memory.h"

#include <cstdio>
#include <new>

#include "shell/platform.h"

int ReportMemoryFail(const Platform* platform) {
  if (platform && platform->showMessage)
    platform->showMessage(kMemoryFailText);
  else
    std::fprintf(stderr, "%s\n", kMemoryFailText);
  return kMemoryFailExitCode;
}

int GuardMemory(const Platform* platform, const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return ReportMemoryFail(platform);
  }
}
