#include "TabStripGeometry.h"

#include <algorithm>
#include <iterator>
#include <climits>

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

// The right edge of the tabs' area, and how far the row scrolls.
struct Row {
  int count = 0;
  int cap = 0;  // no tab is wider than this
  int total = 0;
  int tabsRight = 0;
  bool scrolls = false;
  int maxFirst = 0;
};

Row MeasureRow(const StripMetrics& m, const StripState& s) {
  Row row;
  const TabWidths* widths = s.widths.get();
  row.count = widths ? widths->Count() : 0;
  const int available = std::max(0, s.width - (s.rowCloseButton ? m.rowCloseWidth : 0));
  row.total = widths ? widths->Total(INT_MAX) : 0;
  row.scrolls = row.total > available;
  row.tabsRight = std::max(0, available - (row.scrolls ? 2 * m.arrowWidth + m.pageListWidth : 0));
  // A tab wider than the whole area is cut to it (its caption ends in an ellipsis).
  row.cap = std::max(m.minTabWidth, row.tabsRight);
  row.total = widths ? widths->Total(row.cap) : 0;
  // Scrolling stops once the last tab is wholly in view: the first tab from
  // which the rest fit, or the last tab when even it does not.
  if (row.scrolls && row.count > 0) {
    int low = 0;
    int high = row.count - 1;
    while (low < high) {
      const int middle = (low + high) / 2;
      if (row.total - widths->Offset(middle, row.cap) <= row.tabsRight) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    row.maxFirst = low;
  }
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
  m.pageListWidth = Scale(20, dpi);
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

int NaturalTabWidth(const StripMetrics& m, int captionWidth, bool closeOnActiveTab) {
  return std::clamp(TabWidth(m, captionWidth, closeOnActiveTab), m.minTabWidth, m.maxTabWidth);
}

TabBox StripLayout::Tab(int index) const {
  TabBox tab;
  if (index < firstVisible || index >= count) return tab;
  const StripMetrics& m = metrics;
  const int x = widths->Offset(index, cap) - firstOffset;
  const int width = widths->Width(index, cap);
  const int top = index == active ? 0 : m.activeRaise;
  tab.rect = {x, top, x + width, m.height};
  tab.visible = x < tabsArea.right;
  tab.clipped = x + width > tabsArea.right;
  const int captionRight = tab.rect.right - m.paddingX - (closeOnActiveTab ? m.closeGap + m.closeSize : 0);
  const int captionLeft = x + m.paddingX;
  tab.caption = {captionLeft, top, std::max(captionLeft, captionRight), m.height};
  return tab;
}

StripLayout LayOutStrip(const StripMetrics& m, const StripState& s) {
  const Row row = MeasureRow(m, s);
  StripLayout layout;
  layout.widths = s.widths;
  layout.count = row.count;
  layout.cap = row.cap;
  layout.metrics = m;
  layout.closeOnActiveTab = s.closeOnActiveTab;
  layout.scrolls = row.scrolls;
  layout.tabsArea = {0, 0, row.tabsRight, m.height};
  layout.firstVisible = std::clamp(s.firstVisible, 0, row.maxFirst);
  layout.maxFirst = row.maxFirst;
  layout.tabsWidth = row.total;
  layout.active = s.active;
  if (row.count > 0) {
    layout.firstOffset = s.widths->Offset(layout.firstVisible, row.cap);
    // The last tab that starts inside the tabs' area.
    const int end = s.widths->IndexAt(layout.firstOffset + row.tabsRight - 1, row.cap);
    layout.lastShown = row.tabsRight > 0 ? (end < 0 ? row.count - 1 : end) : -1;
    if (layout.lastShown < layout.firstVisible) layout.lastShown = -1;
  }

  if (s.closeOnActiveTab && s.active >= 0 && s.active < row.count) {
    const TabBox tab = layout.Tab(s.active);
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
    layout.pageList = {layout.scrollRight.right, 0, layout.scrollRight.right + m.pageListWidth, m.height};
    layout.canScrollLeft = layout.firstVisible > 0;
    layout.canScrollRight = layout.firstVisible < row.maxFirst;
  }
  if (s.rowCloseButton) {
    layout.hasRowClose = true;
    layout.rowClose = {std::max(0, s.width - m.rowCloseWidth), 0, s.width, m.height};
  }
  return layout;
}

bool ButtonShown(const StripLayout& layout, RowPart button) noexcept {
  switch (button) {
    case RowPart::ActiveClose: return layout.hasActiveClose;
    case RowPart::ScrollLeft:
    case RowPart::ScrollRight:
    case RowPart::PageList: return layout.scrolls;
    case RowPart::RowClose: return layout.hasRowClose;
    case RowPart::Tab:
    case RowPart::Row: break;
  }
  return false;
}

RECT ButtonArea(const StripMetrics& m, const StripLayout& layout, RowPart button) {
  if (!ButtonShown(layout, button)) return {};
  switch (button) {
    case RowPart::RowClose: return layout.rowClose;
    case RowPart::ScrollLeft: return layout.scrollLeft;
    case RowPart::ScrollRight: return layout.scrollRight;
    case RowPart::PageList: return layout.pageList;
    case RowPart::ActiveClose: {
      // The close glyph answers a little beyond its drawing, but only within
      // its tab and the tabs' area.
      const RECT reach = Inflate(layout.activeClose, m.closeHitMargin);
      RECT inTab{};
      RECT area{};
      const RECT tab = layout.Tab(layout.active).rect;
      IntersectRect(&inTab, &reach, &tab);
      IntersectRect(&area, &inTab, &layout.tabsArea);
      return area;
    }
    case RowPart::Tab:
    case RowPart::Row: break;
  }
  return {};
}

PartRef HitTest(const StripMetrics& m, const StripLayout& layout, POINT p) {
  // From the end of the row back: in a row too narrow for them all, the
  // close button at its end stands over what it covers.
  for (auto button = std::rbegin(kButtons); *button != RowPart::ActiveClose; ++button) {
    if (Inside(ButtonArea(m, layout, *button), p)) return {*button, -1};
  }
  if (!Inside(layout.tabsArea, p) || layout.count == 0) return {};
  if (layout.active >= 0 && Inside(ButtonArea(m, layout, RowPart::ActiveClose), p)) {
    return {RowPart::ActiveClose, layout.active};
  }
  const int index = layout.widths->IndexAt(layout.firstOffset + p.x, layout.cap);
  if (index < layout.firstVisible) return {};
  // Inactive tabs start lower; the strip above them belongs to no tab.
  if (Inside(layout.Tab(index).rect, p)) return {RowPart::Tab, index};
  return {};
}

int ScrollToShow(const StripMetrics& m, const StripState& s, int index) {
  const Row row = MeasureRow(m, s);
  const int first = std::clamp(s.firstVisible, 0, row.maxFirst);
  if (!row.scrolls || index < 0 || index >= row.count) return first;
  if (index < first) return index;
  // The first tab from which tab `index` ends inside the area, if the row
  // must scroll right for it; at most the tab itself and maxFirst.
  const int right = s.widths->Offset(index + 1, row.cap);
  int low = first;
  int high = std::min(index, row.maxFirst);
  if (right - s.widths->Offset(low, row.cap) <= row.tabsRight) return first;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (right - s.widths->Offset(middle, row.cap) <= row.tabsRight) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

}  // namespace tabs
