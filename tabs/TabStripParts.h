#pragma once
// The parts of a tab row that assistive technology sees and uses, shared by
// the row's two accessibility interfaces (MSAA in TabStripAccessible, UI
// Automation in TabStripAutomation) so that both tell the same: what each
// part is called, where it is, whether it can be used, and what using it
// does. Using a part does what the mouse does to it, and nothing while the
// row takes no input (its window, or a window it lives in, is disabled, as
// a modal dialog disables the windows behind it).

#include <windows.h>

#include <string>

#include "TabStripGeometry.h"

namespace tabs {

class TTabStrip;

enum class RowPart {
  Row,          // the row itself
  Tab,          // a page's tab
  ActiveClose,  // the close button on the active tab
  RowClose,     // the close button at the end of the row
  ScrollLeft,
  ScrollRight,
  PageList,  // the button that lists every page, shown with the arrows
};

struct PartRef {
  RowPart part = RowPart::Row;
  int tab = -1;  // for a tab: its index now
  bool operator==(const PartRef&) const = default;
};

// The buttons of the row after its tabs, in the order screen readers meet
// them; only those the row shows now.
struct RowButtons {
  RowPart parts[4];
  int count = 0;
};
RowButtons ButtonsOf(const StripLayout& layout) noexcept;

// Whether the part is there now (a button the row does not show is not).
bool PartShown(const TTabStrip& strip, const StripLayout& layout, PartRef part) noexcept;
// Its name: a tab's caption, a close button named after the page it closes.
std::wstring PartName(const TTabStrip& strip, PartRef part);
// The tip the mouse would show on it; empty for none.
std::wstring PartHelp(const TTabStrip& strip, PartRef part);
// The key that does what the part does; empty for none.
const wchar_t* PartShortcut(PartRef part) noexcept;
// Where it is, in the row's client coordinates; a tab only as far as it shows.
RECT PartRect(const TTabStrip& strip, const StripLayout& layout, PartRef part) noexcept;
// A tab scrolled out of the row.
bool PartScrolledAway(const StripLayout& layout, PartRef part) noexcept;
// Whether using it would do anything: the row takes input, and a button has
// something to act on (a page to close, room to scroll).
bool PartEnabled(const TTabStrip& strip, const StripLayout& layout, PartRef part) noexcept;

enum class PartUse {
  Done,
  Refused,     // the page control's OnClose kept the page
  NotEnabled,  // the row takes no input, or the button has nothing to act on
  NoAction,    // the row itself and anything not there have no action
};
// Does what a click on the part does: a tab becomes active, a close button
// closes the active page through OnClose, an arrow scrolls by a tab, the
// list button opens the list of pages (and returns once it closed). The
// page control's handlers run inside it, and may destroy the row itself.
PartUse UsePart(TTabStrip& strip, PartRef part);

}  // namespace tabs
