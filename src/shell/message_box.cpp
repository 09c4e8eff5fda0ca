/*
 * Hands the text to the platform's message hook, or to standard error when that is unset.
 */
#include "shell/message_box.h"

#include <cstdio>

#include "base/platform.h"

void ShowMessageBox(const Platform* platform, const char* text) {
  if (platform && platform->showMessage)
    platform->showMessage(text);
  else
    std::fprintf(stderr, "%s\n", text);
}
