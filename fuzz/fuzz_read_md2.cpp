// Any input through the MD2 reader's count and load passes.
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzReader(ObjectKind::MD2, data, size);
  return 0;
}
