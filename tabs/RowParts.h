#pragma once
// The parts of a tab row, named once for everything that deals in them: the
// layout and its hit-testing, painting, the mouse, the tips, the commands
// the parts carry out, and what screen readers see of them.

namespace tabs {

// In the order they stand in the row, left to right: the tabs (the active
// one carrying its close button), then, when the tabs do not fit, the two
// scroll arrows and the button that lists every page, then the close button
// at the end of the row. `Row` is the row itself, and anywhere in it that is
// no part.
enum class RowPart { Row, Tab, ActiveClose, ScrollLeft, ScrollRight, PageList, RowClose };

// How many parts there are, the row included: enough for a table with a
// slot for each.
inline constexpr int kRowPartCount = static_cast<int>(RowPart::RowClose) + 1;

// A part where it is now: for a tab, and for the close button the active tab
// carries, which tab (its index in the row); -1 for every other part.
struct PartRef {
  RowPart part = RowPart::Row;
  int tab = -1;
  bool operator==(const PartRef&) const = default;
};

// The row's own buttons: every part but the row and its tabs.
constexpr bool IsButton(RowPart part) noexcept { return part != RowPart::Row && part != RowPart::Tab; }

// The buttons, in the order the screen shows them, left to right: the close
// button on the active tab, then after the tabs the two arrows and the
// button that lists every page (while the tabs do not fit), and the close
// button at the end of the row. Painting, hit testing, the tips and both
// accessibility interfaces go through them in this order.
inline constexpr RowPart kButtons[] = {RowPart::ActiveClose, RowPart::ScrollLeft, RowPart::ScrollRight,
                                       RowPart::PageList, RowPart::RowClose};

}  // namespace tabs
