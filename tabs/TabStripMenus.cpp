// The tab row's menus: the menu of a tab (a right click, Shift+F10 or the
// Menu key, a touch held down) and the list of every page (its button, and
// Ctrl+Shift+A). Both are the system's popup menus, which the keyboard and
// screen readers use as they use any other.

#include <windows.h>
#include <windowsx.h>

#include <string>
#include <vector>

#include "PageControl.h"
#include "TabSheet.h"
#include "TabStrings.h"
#include "TabStrip.h"
#include "forms/Form.h"

namespace tabs {

using namespace forms;

namespace {

enum TabCommand : UINT { kClose = 1, kCloseOthers, kCloseRight };
// The list's items: the page at each place, from here on.
constexpr UINT kFirstPage = 100;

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

// Whether OnClose would let any of these pages go.
bool AnyMayClose(TRzPageControl& control, const std::vector<TRzTabSheet*>& pages, const LifeWatch& watch) {
  for (TRzTabSheet* page : pages) {
    if (!watch.Alive()) return false;
    if (control.IndexOfPage(page) >= 0 && control.CanClosePage(*page)) return true;
  }
  return false;
}

}  // namespace

POINT TTabStrip::BelowOnScreen(const RECT& part) const {
  POINT point{part.left, part.bottom};
  ClientToScreen(Handle(), &point);
  return point;
}

bool TTabStrip::FocusCuesHidden() const {
  const TForm* form = ParentForm(*this);
  return form && (form->UiState() & UISF_HIDEFOCUS) != 0;
}

// A right click on a tab (or a touch held on it) opens that tab's menu where
// it happened; Shift+F10 or the Menu key (no point, -1) opens the active
// tab's, below it. Anywhere else the row has no menu of its own.
bool TTabStrip::WmContextMenu(HWND, LPARAM where) {
  const StripLayout layout = Layout();
  if (where == -1) {
    if (layout.active < 0) return false;
    RECT tab = layout.Tab(layout.active).rect;
    IntersectRect(&tab, &tab, &layout.tabsArea);
    ShowTabMenu(layout.active, BelowOnScreen(IsRectEmpty(&tab) ? layout.tabsArea : tab));
    return true;
  }
  const POINT screen{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  POINT client = screen;
  ScreenToClient(Handle(), &client);
  const Hit hit = HitTest(Metrics(), layout, client);
  if (hit.kind != HitKind::Tab && hit.kind != HitKind::ActiveClose) return false;
  ShowTabMenu(hit.index, screen);
  return true;
}

// What each item would close, asked of OnClose before the menu shows: an
// item that would close nothing is greyed out ("Close" on a page that never
// closes). The pages go one by one, each through OnClose, from the last one
// back, as closing them by hand would; where the page on screen goes, the
// close rule chooses the next.
void TTabStrip::ShowTabMenu(int tab, POINT screen) {
  if (!HandleAllocated() || tab < 0 || tab >= control_.PageCount()) return;
  TRzTabSheet* page = control_.Pages(tab);
  std::vector<TRzTabSheet*> others;
  std::vector<TRzTabSheet*> right;
  for (int i = control_.PageCount() - 1; i >= 0; --i) {
    if (i == tab) continue;
    others.push_back(control_.Pages(i));
    if (i > tab) right.push_back(control_.Pages(i));
  }
  const LifeWatch watch = Watch();
  const Watched<TRzTabSheet> chosen(page);
  const bool closes = control_.CanClosePage(*page);
  const bool othersClose = watch.Alive() && AnyMayClose(control_, others, watch);
  const bool rightClose = watch.Alive() && AnyMayClose(control_, right, watch);
  // A handler asked may have taken the row or the page away.
  if (!watch.Alive() || !chosen.Get()) return;

  PopupMenu menu;
  menu.Add(kClose, TabTextFor(TabText::MenuClose), closes);
  menu.Add(kCloseOthers, TabTextFor(TabText::MenuCloseOthers), othersClose);
  menu.Add(kCloseRight, TabTextFor(TabText::MenuCloseRight), rightClose);
  const UINT command = static_cast<UINT>(
      TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, Handle(), nullptr));
  if (!watch.Alive() || !chosen.Get()) return;
  switch (command) {
    case kClose: control_.ClosePage(*chosen.Get()); break;
    case kCloseOthers: control_.ClosePages(others); break;
    case kCloseRight: control_.ClosePages(right); break;
    default: break;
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
  pageListOpen_ = true;
  const UINT command = static_cast<UINT>(
      TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | align, at.x, at.y, 0, Handle(), nullptr));
  if (!watch.Alive()) return;
  pageListOpen_ = false;
  if (command < kFirstPage || command - kFirstPage >= pages.size()) return;
  // The page chosen, wherever it is by now.
  if (TRzTabSheet* page = pages[command - kFirstPage].Get()) {
    if (const int index = control_.IndexOfPage(page); index >= 0) control_.SetActivePageIndex(index);
  }
}

}  // namespace tabs
