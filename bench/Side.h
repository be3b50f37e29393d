#pragma once
// One side of the comparison: tabdock in this process, or the plain peer
// in this process. Both are driven through the same few calls, so that each
// operation does the same visible work on either side.

#include <windows.h>

#include <memory>
#include <string>

namespace bench {

class Side {
 public:
  virtual ~Side() = default;
  virtual const char* Name() const = 0;
  virtual HWND MainWindow() = 0;
  // Opens child window `kind` (0: "窗口一", 1: "窗口二") in a new tab, or
  // brings its tab forward when it is open.
  virtual void Show(int kind) = 0;
  // Closes the active tab (never the navigation tab).
  virtual void CloseActive() = 0;
  // Closes every tab but the navigation tab.
  virtual void CloseAll() = 0;
  virtual int PageCount() = 0;
  virtual int ActivePage() = 0;
  // The window of a page, or null.
  virtual HWND PageWindow(int index) = 0;
  // Handles every waiting message, as the side's message loop would.
  virtual void Pump() = 0;

  // Pages of no window kind, for the scale benchmark (ScaleOperations.h):
  // appends an empty page with this caption, in the background.
  virtual void AddPage(const std::wstring& caption) = 0;
  // Makes a page the active one, brought into view.
  virtual void SelectPage(int index) = 0;
  // Closes a page that is not the active one; the active page stays.
  virtual void CloseBackgroundPage(int index) = 0;
  virtual void RenamePage(int index, const std::wstring& caption) = 0;
  // The caption a tab shows.
  virtual std::wstring TabCaption(int index) = 0;
  // The window that shows the row of tabs, and where a tab is in it (client
  // coordinates).
  virtual HWND TabRow() = 0;
  virtual RECT TabRect(int index) = 0;
  // Scrolls the row by one tab, forward or back.
  virtual void ScrollRowByOne(bool forward) = 0;
  virtual int FirstVisibleTab() = 0;
  // The first tab shown with the row scrolled as far as it goes: 0 when
  // every tab fits.
  virtual int LastFirstVisibleTab() = 0;
  // The tab that the row takes the pointer to be over, or -1.
  virtual int TabUnderPointer() = 0;
};

// tabdock through its real start-up, with its main window shown.
std::unique_ptr<Side> MakeTabdockSide();
// The plain peer (PlainProgram) at the screen's density.
std::unique_ptr<Side> MakePlainSide();

// Makes the side's main window the active, topmost one, and lets it repaint.
void Activate(Side& side);

}  // namespace bench
