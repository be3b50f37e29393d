// The tab row's mouse and keys: each press, release, wheel turn and key is
// turned into one of the row's commands (RowCommands.h) on the part and the
// page it was on; the row keeps only what a held button needs.

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

#include "PageControl.h"
#include "RowKeys.h"
#include "TabSheet.h"
#include "TabStrip.h"

namespace tabs {

using namespace forms;

POINT TTabStrip::PointOf(const Message& message) noexcept {
  return {GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
}

// A notch of the wheel scrolls the row by a tab, as a press on an arrow does;
// the wheel away from the user and the tilt to the left go towards the first
// tab. A row whose tabs all fit leaves the wheel to its parent. Deltas finer
// than a notch (some wheels and touchpads send them) add up.
bool TTabStrip::WmMouseWheel(int delta, bool horizontal) {
  if (!Layout().scrolls) return false;
  wheelDelta_ += horizontal ? delta : -delta;
  const int notches = wheelDelta_ / WHEEL_DELTA;
  wheelDelta_ %= WHEEL_DELTA;
  const RowCommand scroll = notches < 0 ? RowCommand::ScrollLeft : RowCommand::ScrollRight;
  for (int i = 0; i < std::abs(notches) && RunCommand(*this, scroll, nullptr); ++i) {
  }
  return true;
}

void TTabStrip::WmMouseMove(POINT point) {
  lastPoint_ = point;
  const HWND window = Handle();
  if (!tracking_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
    tracking_ = TrackMouseEvent(&track) != FALSE;
  }
  SetHover(HitTest(Metrics(), Layout(), point));
}

void TTabStrip::WmMouseLeave() {
  tracking_ = false;
  SetHover({});
}

TRzTabSheet* TTabStrip::PageAt(PartRef part) const {
  const bool onTab = part.part == RowPart::Tab || part.part == RowPart::ActiveClose;
  return onTab && part.tab < control_.PageCount() ? control_.Pages(part.tab) : nullptr;
}

// A tab activates as soon as it is pressed; the buttons act on release, so the
// press only marks them (and the arrows scroll at once, a step per press).
// The list of pages opens as the button is pressed, as a drop-down does; an
// arrow scrolls a tab at once and again while it is held (WmTimer).
//
// Behind a modal dialog a press (which only another program can post then)
// starts nothing: no command, no capture, no repeat, no event.
void TTabStrip::WmLeftButtonDown(POINT point) {
  lastPoint_ = point;
  if (!RowTakesInput(*this)) return;
  const PartRef hit = HitTest(Metrics(), Layout(), point);
  switch (hit.part) {
    case RowPart::Tab: RunCommand(*this, RowCommand::ActivatePage, PageAt(hit)); return;
    case RowPart::PageList: RunCommand(*this, RowCommand::ShowPageList, nullptr); return;
    case RowPart::ScrollLeft:
    case RowPart::ScrollRight:
      PressButton(hit, nullptr);
      // The first repeat comes after the keyboard's delay, as a held key's does.
      SetTimer(Handle(), kRepeatTimer, RepeatDelay(), nullptr);
      break;
    case RowPart::ActiveClose:
    case RowPart::RowClose:
      // The button closes the page that is active as it is pressed.
      pressedPage_ = Watched<TRzTabSheet>(control_.ActivePage());
      break;
    case RowPart::Row: return;
  }
  pressed_ = hit;
  SetCapture(Handle());
  Invalidate();
}

// While an arrow is held, the row scrolls a tab each time the keyboard would
// repeat a held key, as long as the pointer is on the arrow (off it, the
// repeat waits, as a scroll bar's arrow does).
void TTabStrip::WmTimer(UINT_PTR timer) {
  if (timer != kRepeatTimer) return;
  const RowPart arrow = pressed_.part;
  if (arrow != RowPart::ScrollLeft && arrow != RowPart::ScrollRight) {
    KillTimer(Handle(), kRepeatTimer);
    return;
  }
  SetTimer(Handle(), kRepeatTimer, RepeatInterval(), nullptr);
  if (HitTest(Metrics(), Layout(), lastPoint_).part != arrow) return;
  if (!CommandAvailable(*this, CommandOf(arrow), nullptr)) return;
  PressButton({arrow, -1}, nullptr);
}

void TTabStrip::PressButton(PartRef button, TRzTabSheet* page) {
  // Heard before what it does, as a click is.
  events_.Invoked(button);
  // May destroy pages, or even this strip (it stays in memory, without a
  // window, until the message is done).
  RunCommand(*this, CommandOf(button.part), page);
}

// The keyboard's repeat delay and rate, as the user set them: the delay is
// 0 to 3 (a quarter of a second to a second), the rate 0 to 31 (about 2.5
// to 30 repeats a second).
UINT TTabStrip::RepeatDelay() {
  int delay = 1;
  if (!SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &delay, 0)) delay = 1;
  return static_cast<UINT>((std::clamp(delay, 0, 3) + 1) * 250);
}

UINT TTabStrip::RepeatInterval() {
  DWORD speed = 31;
  if (!SystemParametersInfoW(SPI_GETKEYBOARDSPEED, 0, &speed, 0)) speed = 31;
  const double perSecond = 2.5 + std::min<DWORD>(speed, 31) * (27.5 / 31.0);
  return static_cast<UINT>(1000.0 / perSecond);
}

void TTabStrip::WmLeftButtonUp(POINT point) {
  const PartRef pressed = pressed_;
  if (pressed.part == RowPart::Row) return;
  TRzTabSheet* const page = pressedPage_.Get();
  pressed_ = {};
  pressedPage_ = {};
  KillTimer(Handle(), kRepeatTimer);
  ReleaseCaptureUnlessHeld();
  Invalidate();
  const PartRef released = HitTest(Metrics(), Layout(), point);
  // A close button acts when the button is released over it, as Windows
  // buttons do, on the page it would have closed when pressed: a page that
  // went meanwhile is not followed by another.
  const bool close = pressed.part == RowPart::ActiveClose || pressed.part == RowPart::RowClose;
  if (close && released.part == pressed.part && CommandAvailable(*this, RowCommand::CloseActivePage, page)) {
    PressButton(pressed, page);
  }
}

// The middle button closes the tab it is pressed and released on; the close
// glyph of the active tab counts as part of its tab. A tab in the background
// goes without taking the user away from the page they are on.
void TTabStrip::WmMiddleButtonDown(POINT point) {
  if (!RowTakesInput(*this)) return;
  TRzTabSheet* page = PageAt(HitTest(Metrics(), Layout(), point));
  if (!page) return;
  middlePressedPage_ = Watched<TRzTabSheet>(page);
  middlePressed_ = true;
  SetCapture(Handle());
}

void TTabStrip::WmMiddleButtonUp(POINT point) {
  TRzTabSheet* const pressed = middlePressedPage_.Get();
  const bool held = middlePressed_;
  middlePressedPage_ = {};
  middlePressed_ = false;
  if (!held) return;
  ReleaseCaptureUnlessHeld();
  // A page that went while the button was held closes nothing.
  TRzTabSheet* released = PageAt(HitTest(Metrics(), Layout(), point));
  if (pressed && released == pressed) RunCommand(*this, RowCommand::ClosePage, pressed);
}

// Another window took the mouse: whatever button was held here is let go
// without acting.
void TTabStrip::WmCaptureChanged(HWND newCapture) {
  if (newCapture == Handle() || (pressed_.part == RowPart::Row && !middlePressed_)) return;
  KillTimer(Handle(), kRepeatTimer);
  pressed_ = {};
  pressedPage_ = {};
  middlePressedPage_ = {};
  middlePressed_ = false;
  Invalidate();
}

// The mouse stays with the strip while either button is still held on it.
void TTabStrip::ReleaseCaptureUnlessHeld() {
  if (pressed_.part == RowPart::Row && !middlePressed_ && GetCapture() == Handle()) ReleaseCapture();
}

}  // namespace tabs
