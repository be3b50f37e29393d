/*
 * Passes over the items once per alignment kind and cuts each placed item's strip off a local copy
 * of the area, so later items see only what earlier ones left. No window is moved; the result is
 * only rectangles. They are stored by item index, whatever the placing order.
 */
#include "Alignment.h"

namespace forms {

std::vector<std::optional<RECT>> AlignRects(RECT area, std::span<const AlignItem> items) {
  std::vector<std::optional<RECT>> placed(items.size());
  constexpr TAlign order[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient};
  for (const TAlign which : order) {
    for (size_t i = 0; i < items.size(); ++i) {
      const AlignItem& item = items[i];
      if (item.align != which || !item.visible) continue;
      const TMargins& m = item.margins;
      RECT r{};
      switch (which) {
        case TAlign::alTop:
          r = {area.left + m.Left, area.top + m.Top, area.right - m.Right, area.top + m.Top + item.height};
          // With area.top 0, margins of 2 above and 3 below and height 20, r runs from 2 to 22 and
          // the area left starts at 25.
          area.top = r.bottom + m.Bottom;
          break;
        case TAlign::alBottom:
          r = {area.left + m.Left, area.bottom - m.Bottom - item.height, area.right - m.Right, area.bottom - m.Bottom};
          area.bottom = r.top - m.Top;
          break;
        case TAlign::alLeft:
          r = {area.left + m.Left, area.top + m.Top, area.left + m.Left + item.width, area.bottom - m.Bottom};
          area.left = r.right + m.Right;
          break;
        case TAlign::alRight:
          r = {area.right - m.Right - item.width, area.top + m.Top, area.right - m.Right, area.bottom - m.Bottom};
          area.right = r.left - m.Left;
          break;
        case TAlign::alClient:
          // The area is not reduced here, so several client items overlap, each inset by its own
          // margins.
          r = {area.left + m.Left, area.top + m.Top, area.right - m.Right, area.bottom - m.Bottom};
          break;
        case TAlign::alNone: break;
      }
      placed[i] = r;
    }
  }
  return placed;
}

}  // namespace forms
