// The tab row's menus: the menu of a tab (a right click, Shift+F10 or the
// Menu key, a touch held down) and the list of every page (its button, and
// Ctrl+Shift+A). Both are the system's popup menus, which the keyboard and
// screen readers use as they use any other, and each item is one of the
// row's commands (RowCommands.h).

#include <windows.h>
#include <windowsx.h>

#include <string>
#include <vector>

#include "PageControl.h"
#include "TabSheet.h"
#include "TabStrings.h"
#include "TabStrip.h"
#include "forms/Form.h"
#include "forms/ScopeExit.h"

namespace tabs {

using namespace forms;

namespace {

// The list's items: the page at each place, from here on. The tab menu's
// items are its commands (TabMenuCommands), each numbered one above its
// RowCommand.
constexpr UINT kFirstPage = 100;
static_assert(kRowCommandCount < kFirstPage);
UINT ItemOf(RowCommand command) noexcept { return static_cast<UINT>(command) + 1; }

// A popup menu, destroyed on every path.
class PopupMenu {
 public:
  PopupMenu() noexcept : menu_(CreatePopupMenu()) {}
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;
  ~PopupMenu() {
    if (menu_) DestroyMenu(menu_);
  }
  HMENU Get() const noexcept { return menu_; }
  void Add(UINT id, const std::wstring& text, bool enabled, bool checked = false) {
    const UINT flags = MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED) | (checked ? MF_CHECKED : MF_UNCHECKED);
    AppendMenuW(menu_, flags, id, text.c_str());
  }

 private:
  HMENU menu_;
};

// A caption as a menu shows it: an & in it is a character, not an access key.
std::wstring MenuText(const std::wstring& caption) {
  std::wstring text;
  for (const wchar_t c : caption) {
    if (c == L'&') text += L'&';
    text += c;
  }
  return text;
}

}  // namespace

POINT TTabStrip::BelowOnScreen(const RECT& part) const {
  POINT point{part.left, part.bottom};
  ClientToScreen(Handle(), &point);
  return point;
}

// A right click on a tab (or a touch held on it) opens that tab's menu where
// it happened; Shift+F10 or the Menu key (no point, -1) opens the active
// tab's, below it. Anywhere else the row has no menu of its own.
bool TTabStrip::WmContextMenu(HWND, LPARAM where) {
  if (where == -1) return RunCommand(*this, RowCommand::ShowTabMenu, control_.ActivePage());
  const POINT screen{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  POINT client = screen;
  ScreenToClient(Handle(), &client);
  TRzTabSheet* page = PageAt(HitTest(Metrics(), Layout(), client));
  return page && RunCommand(*this, RowCommand::ShowTabMenu, page, &screen);
}

// Each item is a command on this page, greyed out when it would close
// nothing (OnClose is asked before the menu shows): "Close" on a page that
// never closes. The pages go one by one, each through OnClose, as closing
// them by hand would.
void TTabStrip::ShowTabMenu(TRzTabSheet& page, const POINT* screen) {
  if (!HandleAllocated() || control_.IndexOfPage(&page) < 0) return;
  const LifeWatch watch = Watch();
  const Watched<TRzTabSheet> chosen(&page);
  const std::vector<RowCommand> items = TabMenuCommands();
  std::vector<bool> would;
  for (const RowCommand command : items) {
    if (!watch.Alive() || !chosen.Get()) break;
    would.push_back(CommandWouldClose(*this, command, page));
  }
  // A handler asked may have taken the row or the page away.
  if (!watch.Alive() || !chosen.Get()) return;
  POINT at{};
  if (screen) {
    at = *screen;
  } else {
    const StripLayout layout = Layout();
    RECT tab = layout.Tab(control_.IndexOfPage(&page)).rect;
    IntersectRect(&tab, &tab, &layout.tabsArea);
    at = BelowOnScreen(IsRectEmpty(&tab) ? layout.tabsArea : tab);
  }
  PopupMenu menu;
  for (size_t i = 0; i < items.size(); ++i) menu.Add(ItemOf(items[i]), CommandName(items[i], &page), would[i]);
  // The menu's loop is the user's now: what changed so far is told first.
  events_.Settle();
  const UINT item =
      static_cast<UINT>(TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, Handle(), nullptr));
  if (!watch.Alive() || !chosen.Get()) return;
  for (const RowCommand command : items) {
    if (item == ItemOf(command)) {
      RunCommand(*this, command, chosen.Get());
      return;
    }
  }
}

void TTabStrip::ShowPageList() {
  const int count = control_.PageCount();
  if (!HandleAllocated() || count == 0 || pageListOpen_) return;
  const StripLayout layout = Layout();
  std::vector<Watched<TRzTabSheet>> pages;
  pages.reserve(static_cast<size_t>(count));
  PopupMenu menu;
  for (int i = 0; i < count; ++i) {
    TRzTabSheet* page = control_.Pages(i);
    pages.emplace_back(page);
    menu.Add(kFirstPage + static_cast<UINT>(i), MenuText(page->Caption()), true, i == layout.active);
  }
  // Below the button, its right edge at the button's; without the button,
  // below the active tab, or the start of the row.
  POINT at{};
  UINT align = TPM_LEFTALIGN;
  if (layout.scrolls) {
    at = BelowOnScreen(layout.pageList);
    at.x += layout.pageList.right - layout.pageList.left;
    align = TPM_RIGHTALIGN;
  } else {
    RECT tab = layout.active >= 0 ? layout.Tab(layout.active).rect : layout.tabsArea;
    IntersectRect(&tab, &tab, &layout.tabsArea);
    at = BelowOnScreen(IsRectEmpty(&tab) ? layout.tabsArea : tab);
  }
  const LifeWatch watch = Watch();
  UINT command = 0;
  {
    // Open until the menu's loop is over, however it ends (telling may
    // throw): a flag left set would keep the list from opening again.
    pageListOpen_ = true;
    const ScopeExit closed([&] {
      if (watch.Alive()) pageListOpen_ = false;
    });
    // The list opens: clients hear so before its loop runs, and that it closed after.
    events_.Settle();
    command = static_cast<UINT>(
        TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | align, at.x, at.y, 0, Handle(), nullptr));
  }
  if (!watch.Alive()) return;
  events_.Settle();
  if (command < kFirstPage || command - kFirstPage >= pages.size()) return;
  // The page chosen, wherever it is by now.
  if (TRzTabSheet* page = pages[command - kFirstPage].Get()) RunCommand(*this, RowCommand::ActivatePage, page);
}

}  // namespace tabs
