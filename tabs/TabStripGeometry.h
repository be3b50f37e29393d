#pragma once
// Where everything in a tab strip goes, as pure functions of the strip's
// state: painting, hit-testing and scrolling all use these, so what is drawn
// is exactly what reacts to the mouse.
//
// The row, left to right: the tabs (clipped to their area), then, when the
// tabs do not fit, the two scroll arrows and the button that lists every
// page, then the close button at the end of the row. The arrows and the close button have places of their own, so
// nothing ever covers a tab's close button or the one at the end of the row.

#include <windows.h>

#include <memory>
#include <vector>

#include "RowParts.h"
#include "TabWidths.h"

namespace tabs {

// Sizes in device pixels.
struct StripMetrics {
  int height = 26;         // the row's height
  int paddingX = 8;        // space left and right of a caption
  int closeSize = 14;      // the close glyph's box
  int closeGap = 6;        // between the caption and the close glyph
  int closeHitMargin = 3;  // the glyph's click area reaches this far beyond it
  int arrowWidth = 18;     // each scroll arrow
  int rowCloseWidth = 24;  // the close button at the end of the row
  int pageListWidth = 20;  // the button that lists every page
  int minTabWidth = 40;
  int maxTabWidth = 240;
  int activeRaise = 2;  // inactive tabs start this much lower
  int line = 1;         // the thickness of the edges and the line the tabs stand on
  int closeStroke = 1;  // the thickness of the close glyph's cross
  int focusInsetX = 2;  // the focus rectangle reaches this far beyond the caption
  int focusInsetY = 3;  // and keeps this far inside the tab

  // The metrics for a density, with the row height already at that density.
  static StripMetrics ForDpi(int dpi, int height);
};

struct StripState {
  // Each tab's width as its caption asks (NaturalTabWidth), in order; shared
  // with the layouts made from this state.
  std::shared_ptr<const TabWidths> widths;
  int width = 0;         // the strip's width
  int active = -1;       // the active tab, or -1
  int firstVisible = 0;  // the first tab shown when the row scrolls
  bool closeOnActiveTab = true;
  bool rowCloseButton = true;
};

struct TabBox {
  RECT rect{};           // the whole tab, possibly reaching beyond the tabs' area
  RECT caption{};        // where the caption goes
  bool visible = false;  // at least partly inside the tabs' area
  bool clipped = false;  // cut off at the area's right edge
};

// Where everything goes. The tabs' boxes are worked out one at a time, as
// they are asked for (Tab), from the widths the state points to: a layout
// is made in the same time for three tabs or a thousand, and is good for as
// long as those widths do not change.
struct StripLayout {
  RECT tabsArea{};
  int count = 0;  // the tabs
  int active = -1;
  int firstVisible = 0;
  int lastShown = -1;    // the last tab at least partly shown; -1 when none is
  int maxFirst = 0;      // the last tab that can come first: scrolled as far as it goes
  int tabsWidth = 0;     // all tabs side by side
  bool scrolls = false;  // the arrows are shown
  RECT scrollLeft{};
  RECT scrollRight{};
  bool canScrollLeft = false;
  bool canScrollRight = false;
  RECT pageList{};  // shown with the arrows
  bool hasRowClose = false;
  RECT rowClose{};
  bool hasActiveClose = false;  // shown only when it is wholly inside the tabs' area
  RECT activeClose{};

  // A tab's box. A tab before the first one shown has an empty one.
  TabBox Tab(int index) const;

  // What Tab needs: the widths, cut to `cap`, and the metrics.
  std::shared_ptr<const TabWidths> widths;
  int cap = 0;
  int firstOffset = 0;  // where the first tab shown starts, in the row of all tabs
  StripMetrics metrics;
  bool closeOnActiveTab = true;
};

// A tab's width for a caption width: every tab keeps room for the close
// glyph, so widths do not change when another tab becomes active.
int TabWidth(const StripMetrics& metrics, int captionWidth, bool closeOnActiveTab);
// The width a tab asks for: its TabWidth, within the least and the most a tab may have.
int NaturalTabWidth(const StripMetrics& metrics, int captionWidth, bool closeOnActiveTab);

StripLayout LayOutStrip(const StripMetrics& metrics, const StripState& state);

// The part at a point of the row: a button, a tab (the active tab's close
// glyph apart), or the row itself where there is none.
PartRef HitTest(const StripMetrics& metrics, const StripLayout& layout, POINT point);

// Whether the row shows this button now.
bool ButtonShown(const StripLayout& layout, RowPart button) noexcept;
// Where a button of the row answers the mouse (for the close glyph of the
// active tab, a little more than its drawing); empty when the row does not
// show that button. Only the buttons have one: for the row and a tab it is empty.
RECT ButtonArea(const StripMetrics& metrics, const StripLayout& layout, RowPart button);

// The first visible tab that shows tab `index` wholly, moving as little as
// possible from the current one.
int ScrollToShow(const StripMetrics& metrics, const StripState& state, int index);

}  // namespace tabs
