/*
 * Turns a std::bad_alloc from anywhere inside `body` into a message and an exit code; other
 * exceptions pass through.
 */
#include "shell/memory.h"

#include <new>

#include "shell/message_box.h"

int ReportMemoryFail(const Platform* platform) {
  ShowMessageBox(platform, kMemoryFailText);
  return kMemoryFailExitCode;
}

int GuardMemory(const Platform* platform, const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return ReportMemoryFail(platform);
  }
}
