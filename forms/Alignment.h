#pragma once
// Where aligned controls go inside their parent, as a pure function of the
// parent's area, the controls' sizes and their margins.
//
// Controls are placed by kind, top first, then bottom, left, right, and the
// one that takes what is left (alClient); within a kind, in the order given.
// A top or bottom control keeps its height and spans the width left; a left
// or right one keeps its width and spans the height left; a client control
// fills what is left. Each keeps its margins clear on every side, and the
// space it takes (margins included) is taken from what is left.

#include <windows.h>

#include <optional>
#include <span>
#include <vector>

#include "Types.h"

namespace forms {

struct AlignItem {
  TAlign align = TAlign::alNone;
  bool visible = true;  // a hidden control takes no room
  int width = 0;
  int height = 0;
  TMargins margins{0, 0, 0, 0};  // the margins it keeps (none unless it aligns with margins)
};

// The place of each item, in the same order; nothing for an item that is
// not aligned or not visible.
std::vector<std::optional<RECT>> AlignRects(RECT area, std::span<const AlignItem> items);

}  // namespace forms
