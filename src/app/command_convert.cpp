#include <cstdio>

#include "app/commands.h"

int RunConvert(int, char**) {
  std::fprintf(stderr, "quarnel: this command is not built yet\n");
  return 2;
}
