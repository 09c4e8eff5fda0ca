#include <algorithm>

#include "shell/main_loop.h"
#include "shell/present.h"
#include "shell/workbench.h"

void FrameStep(Workbench& wb) {
  const size_t n = size_t(wb.layout.viewWidth) * size_t(wb.layout.viewHeight);
  std::vector<int32_t>& pick = wb.view.pickBuffer;
  std::fill_n(pick.begin(), std::min(n, pick.size()), -1);
  Present(wb);
}
