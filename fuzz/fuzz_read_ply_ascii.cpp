// Any input through the ASCII PLY reader's count and load passes.
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzReader(ObjectKind::PLYASCII, data, size);
  return 0;
}
