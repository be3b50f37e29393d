#pragma once
// The parts of a tab row as assistive technology sees and uses them, shared
// by the row's two accessibility interfaces (MSAA in TabStripAccessible, UI
// Automation in TabStripAutomation) so that both tell the same: where each
// part is, whether it is there, what it is called and what it does. What a
// part does is one of the row's commands (RowCommands.h), so a screen reader
// using a part does what the mouse does to it, and nothing while the row
// takes no input.

#include <windows.h>

#include <iterator>
#include <string>

#include "RowCommands.h"
#include "RowParts.h"
#include "TabStripGeometry.h"

namespace tabs {

class TTabStrip;

// The buttons of the row after its tabs that it shows now, in the order of
// the screen (kButtons). The close button on the active tab is not among
// them: it belongs to its tab.
struct RowButtons {
  RowPart parts[std::size(kButtons) - 1];
  int count = 0;
};
RowButtons ButtonsOf(const StripLayout& layout) noexcept;

// MSAA's children of the row: the tabs from 1, then its buttons (ButtonsOf).
// The close button on the active tab is no child of its own: it counts as
// its tab, as the row's close button does the same.
struct MsaaChildren {
  int tabs = 0;
  RowButtons buttons;
  long Count() const noexcept { return tabs + buttons.count; }
  // A part's child id (CHILDID_SELF for the row, and for a part not shown).
  long IdOf(PartRef part) const noexcept;
  // The part a child id stands for; false for an id that stands for none.
  bool PartOf(long id, PartRef& part) const noexcept;
};
MsaaChildren MsaaChildrenOf(const TTabStrip& strip, const StripLayout& layout) noexcept;

// The command a part carries out, and the page it names (for a tab, its
// page; for a close button, the active page); false for the row itself.
struct PartCommand {
  RowCommand command;
  TRzTabSheet* page;
};
bool CommandOfPart(const TTabStrip& strip, PartRef part, PartCommand& out) noexcept;
// The command of a button, which names no page of its own.
RowCommand CommandOf(RowPart button) noexcept;

// Whether the part is there now (a button the row does not show is not).
bool PartShown(const TTabStrip& strip, const StripLayout& layout, PartRef part) noexcept;
// Its name: the row's, a tab's caption, or the name of its command.
std::wstring PartName(const TTabStrip& strip, PartRef part);
// The tip the mouse shows on a button: its name, then its key.
std::wstring PartTip(const TTabStrip& strip, PartRef part);
// What the tip adds to its name: its key; empty for none.
std::wstring PartHelp(const TTabStrip& strip, PartRef part);
// The key that does what the part does; empty for none.
std::wstring PartShortcut(PartRef part);
// Where it is, in the row's client coordinates; a tab only as far as it shows.
RECT PartRect(const TTabStrip& strip, const StripLayout& layout, PartRef part) noexcept;
// A tab scrolled out of the row.
bool PartScrolledAway(const StripLayout& layout, PartRef part) noexcept;
// Whether it can be used now: the row takes input, and its command has
// something to act on (a page to close, room to scroll).
bool PartEnabled(const TTabStrip& strip, PartRef part) noexcept;

}  // namespace tabs
