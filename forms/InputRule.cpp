#include "InputRule.h"

namespace forms {

bool TakesInput(HWND window) noexcept {
  if (!window || !IsWindowVisible(window)) return false;
  for (HWND w = window; w; w = GetParent(w)) {
    if (!IsWindowEnabled(w)) return false;
    // A top-level window's parent is its owner, whose state is its own.
    if (!(GetWindowLongW(w, GWL_STYLE) & WS_CHILD)) break;
  }
  return true;
}

}  // namespace forms
