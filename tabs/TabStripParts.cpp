#include "TabStripParts.h"

#include "PageControl.h"
#include "RowKeys.h"
#include "TabSheet.h"
#include "TabStrings.h"
#include "TabStrip.h"

namespace tabs {

RowButtons ButtonsOf(const StripLayout& layout) noexcept {
  RowButtons buttons{};
  if (layout.hasRowClose) buttons.parts[buttons.count++] = RowPart::RowClose;
  if (layout.scrolls) {
    buttons.parts[buttons.count++] = RowPart::ScrollLeft;
    buttons.parts[buttons.count++] = RowPart::ScrollRight;
    buttons.parts[buttons.count++] = RowPart::PageList;
  }
  return buttons;
}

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

bool PartShown(const TTabStrip& strip, const StripLayout& layout, PartRef part) noexcept {
  switch (part.part) {
    case RowPart::Row: return true;
    case RowPart::Tab: return part.tab >= 0 && part.tab < strip.Control().PageCount();
    case RowPart::ActiveClose: return layout.hasActiveClose;
    case RowPart::RowClose: return layout.hasRowClose;
    case RowPart::ScrollLeft:
    case RowPart::ScrollRight:
    case RowPart::PageList: return layout.scrolls;
  }
  return false;
}

std::wstring PartName(const TTabStrip& strip, PartRef part) {
  if (part.part == RowPart::Row) return TabTextFor(TabText::Pages);
  if (part.part == RowPart::Tab) return strip.Control().Pages(part.tab)->Caption();
  PartCommand command{};
  CommandOfPart(strip, part, command);
  return CommandName(command.command, command.page);
}

// A tip that says no more than the name is not help: it would only be heard twice.
std::wstring PartHelp(const TTabStrip& strip, PartRef part) {
  if (!IsButton(part.part)) return {};
  PartCommand command{};
  CommandOfPart(strip, part, command);
  std::wstring tip = CommandTip(command.command, command.page);
  return tip == CommandName(command.command, command.page) ? std::wstring() : tip;
}

std::wstring PartShortcut(PartRef part) {
  switch (part.part) {
    case RowPart::Row: return CommandKeys(RowCommand::ActivatePage);
    case RowPart::Tab: return {};
    default: return CommandKeys(CommandOf(part.part));
  }
}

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

bool PartEnabled(const TTabStrip& strip, PartRef part) noexcept {
  PartCommand command{};
  if (!CommandOfPart(strip, part, command)) return RowTakesInput(strip);
  return CommandAvailable(strip, command.command, command.page);
}

}  // namespace tabs
