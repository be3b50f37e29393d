#pragma once
// One side of the comparison: tabdock in this process, or the plain peer
// in this process. Both are driven through the same few calls, so that each
// operation does the same visible work on either side.

#include <windows.h>

#include <memory>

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
};

// tabdock through its real start-up, with its main window shown.
std::unique_ptr<Side> MakeTabdockSide();
// The plain peer (PlainProgram) at the screen's density.
std::unique_ptr<Side> MakePlainSide();

// Makes the side's main window the active, topmost one, and lets it repaint.
void Activate(Side& side);

}  // namespace bench
