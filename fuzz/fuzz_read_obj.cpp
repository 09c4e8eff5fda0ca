// Any input through the OBJ reader's count and load passes.
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzReader(ObjectKind::OBJ, data, size);
  return 0;
}
