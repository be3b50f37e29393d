#pragma once
// The plain Win32 peer of tabdock: what a Win32 programmer would write
// instead, with the system tab control. The same main window (three buttons,
// and the tab control where tabdock's page control is, with its font), the
// same child windows (a page holding a frameless window with a label, a field
// and a button, in the same fonts), and the same visible work per operation:
// opening inserts and selects a tab, shows its page and focuses its first
// control under the busy cursor; an open window's tab is selected instead;
// closing deletes the selected tab and selects the one before.

#include <windows.h>

#include <string>
#include <vector>

namespace bench {

class PlainProgram {
 public:
  // Builds and shows the main window at the screen's density, with the
  // navigation tab "导航" selected.
  explicit PlainProgram(HINSTANCE instance);
  ~PlainProgram();
  PlainProgram(const PlainProgram&) = delete;
  PlainProgram& operator=(const PlainProgram&) = delete;

  HWND MainWindow() const noexcept { return main_; }
  HWND TabControl() const noexcept { return tabs_; }

  // Opens child window `kind` (0, 1 or 2: "窗口一", "窗口二", "窗口三") in a
  // new tab, or selects its tab when it is open.
  void Show(int kind);
  // Closes the selected tab, unless it is the navigation tab.
  void CloseSelected();
  // Closes every tab but the navigation tab.
  void CloseAll();

  int TabCount() const;
  int Selected() const;
  // The page of a tab, or null.
  HWND Page(int index) const;

  // Selects a tab: its page shows (sized first, if the window was resized
  // since it was last shown), the page that was shown hides and remembers
  // where the focus was, and the focus goes into the new page.
  void Select(int index);
  // Appends a tab with an empty page (no window kind) in the background.
  void AddTab(const std::wstring& caption);
  // Closes a tab that is not selected.
  void CloseTab(int index);
  void Rename(int index, const std::wstring& caption);
  std::wstring Caption(int index) const;
  // A tab's place in the tab control's client area.
  RECT TabRect(int index) const;
  // The tab control's arrows: the first tab shown, and scrolling by one.
  int FirstVisible() const;
  void ScrollByOne(bool forward);
  // The first tab shown with the tabs scrolled as far as the arrows go; 0
  // without arrows.
  int LastFirstVisible() const;
  // The tab under the pointer, as the tab control's hit test finds it, or -1.
  int TabUnderPointer() const;

 private:
  struct Tab {
    int kind;  // -1 for the navigation tab, -2 for a page of no kind
    HWND page;
    HWND lastFocus;
    unsigned sizedFor;  // the layout the page was last sized for
  };
  static LRESULT CALLBACK MainProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  // The tab control along the bottom of the main window, as tabdock's page
  // control is aligned, and the page on show inside it.
  void LayOut();
  RECT PageArea() const;
  void Size(Tab& tab);
  HWND MakePageWindow(const wchar_t* caption, DWORD visible);
  HWND MakePage(int kind);
  HWND UpDown() const;

  HWND main_ = nullptr;
  HWND tabs_ = nullptr;
  HFONT font_ = nullptr;
  HFONT tabFont_ = nullptr;
  int dpi_;
  std::vector<Tab> open_;
  HWND shown_ = nullptr;  // the page on show
  RECT tabsPlace_{};      // where the tab control is in the main window
  unsigned layout_ = 0;   // counts the tab control's changes of size
};

// Handles a message as the plain peer's own loop does: a key through the
// system's dialog manager, which moves the focus on Tab; then translated and
// dispatched, with no key handling of tabdock's kind in between. Both the
// peer as a program of its own and the bench's side of it handle their
// messages this way, so that what the bench counts is what the program does.
void HandleMessage(MSG& msg);
// Handles every waiting message.
void PumpMessages();

}  // namespace bench
