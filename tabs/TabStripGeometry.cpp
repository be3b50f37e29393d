#include "TabStripGeometry.h"

#include <algorithm>
#include <numeric>

#include "forms/Dpi.h"

namespace tabs {
namespace {

// A length given at 96 DPI, at `dpi`: the library's one scaling.
int Scale(int value, int dpi) { return forms::ScaleBetween(value, forms::kDesignDpi, dpi); }

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

RECT Inflate(RECT r, int by) {
  InflateRect(&r, by, by);
  return r;
}

// Tab widths, and the right edge of the tabs' area that goes with them.
struct Row {
  std::vector<int> widths;
  int tabsRight = 0;
  bool scrolls = false;
  int maxFirst = 0;
};

Row MeasureRow(const StripMetrics& m, const StripState& s) {
  Row row;
  for (int caption : s.captionWidths) {
    row.widths.push_back(std::clamp(TabWidth(m, caption, s.closeOnActiveTab), m.minTabWidth, m.maxTabWidth));
  }
  const int available = std::max(0, s.width - (s.rowCloseButton ? m.rowCloseWidth : 0));
  const int total = std::accumulate(row.widths.begin(), row.widths.end(), 0);
  row.scrolls = total > available;
  row.tabsRight = std::max(0, available - (row.scrolls ? 2 * m.arrowWidth : 0));
  // A tab wider than the whole area is cut to it (its caption ends in an ellipsis).
  for (int& w : row.widths) w = std::min(w, std::max(m.minTabWidth, row.tabsRight));
  // Scrolling stops once the last tab is wholly in view.
  const int count = static_cast<int>(row.widths.size());
  row.maxFirst = count > 0 ? count - 1 : 0;
  int tail = 0;
  for (int i = count - 1; i >= 0; --i) {
    tail += row.widths[static_cast<size_t>(i)];
    if (tail > row.tabsRight) break;
    row.maxFirst = i;
  }
  if (!row.scrolls) row.maxFirst = 0;
  return row;
}

}  // namespace

StripMetrics StripMetrics::ForDpi(int dpi, int height) {
  StripMetrics m;
  m.height = height;
  m.paddingX = Scale(8, dpi);
  m.closeSize = std::min(Scale(14, dpi), std::max(1, height - 2 * Scale(4, dpi)));
  m.closeGap = Scale(6, dpi);
  m.closeHitMargin = Scale(3, dpi);
  m.arrowWidth = Scale(18, dpi);
  m.rowCloseWidth = Scale(24, dpi);
  m.minTabWidth = Scale(40, dpi);
  m.maxTabWidth = Scale(240, dpi);
  m.activeRaise = Scale(2, dpi);
  m.line = std::max(1, Scale(1, dpi));
  // A whole pixel more only from one and a half times the design density on,
  // where a single pixel begins to look thin.
  m.closeStroke = std::max(1, dpi / 72);
  m.focusInsetX = Scale(2, dpi);
  m.focusInsetY = Scale(3, dpi);
  return m;
}

int TabWidth(const StripMetrics& m, int captionWidth, bool closeOnActiveTab) {
  return m.paddingX + captionWidth + m.paddingX + (closeOnActiveTab ? m.closeGap + m.closeSize : 0);
}

StripLayout LayOutStrip(const StripMetrics& m, const StripState& s) {
  const Row row = MeasureRow(m, s);
  StripLayout layout;
  layout.scrolls = row.scrolls;
  layout.tabsArea = {0, 0, row.tabsRight, m.height};
  layout.firstVisible = std::clamp(s.firstVisible, 0, row.maxFirst);
  layout.maxFirst = row.maxFirst;
  layout.tabsWidth = std::accumulate(row.widths.begin(), row.widths.end(), 0);
  layout.active = s.active;

  const int count = static_cast<int>(row.widths.size());
  layout.tabs.resize(static_cast<size_t>(count));
  int x = 0;
  for (int i = layout.firstVisible; i < count; ++i) {
    TabBox& tab = layout.tabs[static_cast<size_t>(i)];
    const int width = row.widths[static_cast<size_t>(i)];
    const int top = i == s.active ? 0 : m.activeRaise;
    tab.rect = {x, top, x + width, m.height};
    tab.visible = x < row.tabsRight;
    tab.clipped = x + width > row.tabsRight;
    const int captionRight = tab.rect.right - m.paddingX - (s.closeOnActiveTab ? m.closeGap + m.closeSize : 0);
    const int captionLeft = x + m.paddingX;
    tab.caption = {captionLeft, top, std::max(captionLeft, captionRight), m.height};
    x += width;
  }

  if (s.closeOnActiveTab && s.active >= 0 && s.active < count) {
    const TabBox& tab = layout.tabs[static_cast<size_t>(s.active)];
    const int glyphTop = tab.rect.top + (m.height - tab.rect.top - m.closeSize) / 2;
    const RECT glyph{tab.rect.right - m.paddingX - m.closeSize, glyphTop, tab.rect.right - m.paddingX,
                     glyphTop + m.closeSize};
    if (tab.visible && glyph.left >= layout.tabsArea.left && glyph.right <= layout.tabsArea.right) {
      layout.hasActiveClose = true;
      layout.activeClose = glyph;
    }
  }

  if (row.scrolls) {
    layout.scrollLeft = {row.tabsRight, 0, row.tabsRight + m.arrowWidth, m.height};
    layout.scrollRight = {layout.scrollLeft.right, 0, layout.scrollLeft.right + m.arrowWidth, m.height};
    layout.canScrollLeft = layout.firstVisible > 0;
    layout.canScrollRight = layout.firstVisible < row.maxFirst;
  }
  if (s.rowCloseButton) {
    layout.hasRowClose = true;
    layout.rowClose = {std::max(0, s.width - m.rowCloseWidth), 0, s.width, m.height};
  }
  return layout;
}

RECT ButtonArea(const StripMetrics& m, const StripLayout& layout, HitKind button) {
  switch (button) {
    case HitKind::RowClose: return layout.hasRowClose ? layout.rowClose : RECT{};
    case HitKind::ScrollLeft: return layout.scrolls ? layout.scrollLeft : RECT{};
    case HitKind::ScrollRight: return layout.scrolls ? layout.scrollRight : RECT{};
    case HitKind::ActiveClose: {
      if (!layout.hasActiveClose) return {};
      // The close glyph answers a little beyond its drawing, but only within
      // its tab and the tabs' area.
      const RECT reach = Inflate(layout.activeClose, m.closeHitMargin);
      RECT inTab{};
      RECT area{};
      IntersectRect(&inTab, &reach, &layout.tabs[static_cast<size_t>(layout.active)].rect);
      IntersectRect(&area, &inTab, &layout.tabsArea);
      return area;
    }
    case HitKind::Tab:
    case HitKind::None: break;
  }
  return {};
}

Hit HitTest(const StripMetrics& m, const StripLayout& layout, POINT p) {
  for (const HitKind button : {HitKind::RowClose, HitKind::ScrollLeft, HitKind::ScrollRight}) {
    if (Inside(ButtonArea(m, layout, button), p)) return {button, -1};
  }
  if (!Inside(layout.tabsArea, p)) return {};
  for (size_t i = 0; i < layout.tabs.size(); ++i) {
    const TabBox& tab = layout.tabs[i];
    if (!tab.visible) continue;
    if (static_cast<int>(i) == layout.active && Inside(ButtonArea(m, layout, HitKind::ActiveClose), p)) {
      return {HitKind::ActiveClose, layout.active};
    }
    // Inactive tabs start lower; the strip above them belongs to no tab.
    if (Inside(tab.rect, p)) return {HitKind::Tab, static_cast<int>(i)};
  }
  return {};
}

int ScrollToShow(const StripMetrics& m, const StripState& s, int index) {
  const Row row = MeasureRow(m, s);
  const int count = static_cast<int>(row.widths.size());
  int first = std::clamp(s.firstVisible, 0, row.maxFirst);
  if (!row.scrolls || index < 0 || index >= count) return first;
  if (index < first) return index;
  const auto rightEdge = [&](int from) {
    int right = 0;
    for (int i = from; i <= index; ++i) right += row.widths[static_cast<size_t>(i)];
    return right;
  };
  while (first < index && first < row.maxFirst && rightEdge(first) > row.tabsRight) ++first;
  return first;
}

}  // namespace tabs
