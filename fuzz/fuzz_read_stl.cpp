// Any input through the STL reader's count and load passes.
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzReader(ObjectKind::STL, data, size);
  return 0;
}
