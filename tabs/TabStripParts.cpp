/*
 * Answers what the rest of the row and its accessibility clients ask about one part: its child
 * number, command, name, tip, shortcut, rectangle and state. A PartRef is the key throughout, and
 * CommandOfPart turns it into a command and a page, from which button names, tips and the enabled
 * state follow. Nothing is kept between calls, so an answer holds only for the pages and the
 * layout it was worked out from.
 */
#include "TabStripParts.h"

#include "PageControl.h"
#include "RowKeys.h"
#include "TabSheet.h"
#include "TabStrings.h"
#include "TabStrip.h"

namespace tabs {

// The active tab's close glyph is left out because it has no child number of its own; IdOf gives
// it its tab's.
RowButtons ButtonsOf(const StripLayout& layout) noexcept {
  RowButtons buttons{};
  for (const RowPart button : kButtons) {
    if (button != RowPart::ActiveClose && ButtonShown(layout, button)) buttons.parts[buttons.count++] = button;
  }
  return buttons;
}

MsaaChildren MsaaChildrenOf(const TTabStrip& strip, const StripLayout& layout) noexcept {
  return {strip.Control().PageCount(), ButtonsOf(layout)};
}

// The row itself is CHILDID_SELF, the tabs count from 1 and the shown buttons follow: with 5 tabs,
// the third button is 5 + 1 + 2 = 8. A button that is not shown falls back to the row.
long MsaaChildren::IdOf(PartRef part) const noexcept {
  switch (part.part) {
    case RowPart::Row: return CHILDID_SELF;
    case RowPart::Tab:
    case RowPart::ActiveClose: return part.tab + 1;
    default: break;
  }
  for (int i = 0; i < buttons.count; ++i) {
    if (buttons.parts[i] == part.part) return tabs + 1 + i;
  }
  return CHILDID_SELF;
}

// The reverse of IdOf: with 5 tabs, 8 gives 8 - 5 - 1 = 2, the third button. A number out of range
// returns false and leaves part untouched. ActiveClose never comes back, as its number is its
// tab's.
bool MsaaChildren::PartOf(long id, PartRef& part) const noexcept {
  if (id == CHILDID_SELF) {
    part = {RowPart::Row, -1};
    return true;
  }
  if (id >= 1 && id <= tabs) {
    part = {RowPart::Tab, static_cast<int>(id - 1)};
    return true;
  }
  const long button = id - tabs - 1;
  if (button < 0 || button >= buttons.count) return false;
  part = {buttons.parts[button], -1};
  return true;
}

// The row has no command but would get CloseActivePage here, so callers rule it out first, as
// CommandOfPart does.
RowCommand CommandOf(RowPart button) noexcept {
  switch (button) {
    case RowPart::ScrollLeft: return RowCommand::ScrollLeft;
    case RowPart::ScrollRight: return RowCommand::ScrollRight;
    case RowPart::PageList: return RowCommand::ShowPageList;
    case RowPart::Tab: return RowCommand::ActivatePage;
    case RowPart::Row:
    case RowPart::ActiveClose:
    case RowPart::RowClose: break;
  }
  return RowCommand::CloseActivePage;
}

// On false, for the row or a tab index out of range, out is left as it was. Both close buttons
// name the page active at the time of the call.
bool CommandOfPart(const TTabStrip& strip, PartRef part, PartCommand& out) noexcept {
  const TRzPageControl& control = strip.Control();
  switch (part.part) {
    case RowPart::Row: return false;
    case RowPart::Tab:
      if (part.tab < 0 || part.tab >= control.PageCount()) return false;
      out = {RowCommand::ActivatePage, control.PageAt(part.tab)};
      return true;
    case RowPart::ActiveClose:
    case RowPart::RowClose: out = {RowCommand::CloseActivePage, control.ActivePage()}; return true;
    case RowPart::ScrollLeft:
    case RowPart::ScrollRight:
    case RowPart::PageList: out = {CommandOf(part.part), nullptr}; return true;
  }
  return false;
}

// A tab counts as shown as long as its page exists, even when it is scrolled out of view;
// PartScrolledAway tells that apart.
bool PartShown(const TTabStrip& strip, const StripLayout& layout, PartRef part) noexcept {
  switch (part.part) {
    case RowPart::Row: return true;
    case RowPart::Tab: return part.tab >= 0 && part.tab < strip.Control().PageCount();
    default: return ButtonShown(layout, part.part);
  }
}

// A tab's index must be valid here. With the row and the tabs dealt with first, CommandOfPart
// cannot fail for what remains, so its result is not tested.
std::wstring PartName(const TTabStrip& strip, PartRef part) {
  if (part.part == RowPart::Row) return InUserLanguage(kRowName);
  if (part.part == RowPart::Tab) return strip.Control().Pages(part.tab)->Caption();
  PartCommand command{};
  CommandOfPart(strip, part, command);
  return CommandName(command.command, command.page);
}

std::wstring PartTip(const TTabStrip& strip, PartRef part) {
  PartCommand command{};
  if (!IsButton(part.part) || !CommandOfPart(strip, part, command)) return {};
  return CommandTip(command.command, command.page);
}

// A tip that says no more than the name is not help: it would only be heard twice.
std::wstring PartHelp(const TTabStrip& strip, PartRef part) {
  std::wstring tip = PartTip(strip, part);
  return tip == PartName(strip, part) ? std::wstring() : tip;
}

// The keys that switch pages belong to the row as a whole, so a single tab reports none.
std::wstring PartShortcut(PartRef part) {
  switch (part.part) {
    case RowPart::Row: return CommandKeys(RowCommand::ActivatePage);
    case RowPart::Tab: return {};
    default: return CommandKeys(CommandOf(part.part));
  }
}

// In the strip's own coordinates. A tab is cut to the tabs' area: one from 80 to 200 in an area
// ending at 150 gives 80 to 150, and one wholly outside gives an empty rectangle.
RECT PartRect(const TTabStrip& strip, const StripLayout& layout, PartRef part) noexcept {
  switch (part.part) {
    case RowPart::Row: return {0, 0, strip.Width(), strip.Height()};
    case RowPart::Tab: {
      RECT visible{};
      const RECT tab = layout.Tab(part.tab).rect;
      IntersectRect(&visible, &tab, &layout.tabsArea);
      return visible;
    }
    case RowPart::ActiveClose: return layout.activeClose;
    case RowPart::RowClose: return layout.rowClose;
    case RowPart::ScrollLeft: return layout.scrollLeft;
    case RowPart::ScrollRight: return layout.scrollRight;
    case RowPart::PageList: return layout.pageList;
  }
  return {};
}

bool PartScrolledAway(const StripLayout& layout, PartRef part) noexcept {
  return part.part == RowPart::Tab && !layout.Tab(part.tab).visible;
}

// A part without a command, such as the row, is enabled while the row takes input; the others are
// enabled just when their command could run.
bool PartEnabled(const TTabStrip& strip, PartRef part) noexcept {
  PartCommand command{};
  if (!CommandOfPart(strip, part, command)) return RowTakesInput(strip);
  return CommandAvailable(strip, command.command, command.page);
}

}  // namespace tabs
