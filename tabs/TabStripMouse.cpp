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

void TTabStrip::WmSize(Message& message) {
  DefaultHandler(message);
  // A row that grows narrower keeps the active tab in view, as activating a
  // tab brings it into view: a tab scrolled off the end could be neither
  // seen nor found by a screen reader.
  ScrollIntoView(control_.ActivePageIndex());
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

// The tips are made for a user who points at the row, not for every row, and
// hear of every mouse message before the row acts on it.
void TTabStrip::RelayToTips(const Message& message) {
  const HWND window = Handle();
  if (message.msg == WM_MOUSEMOVE && !toolTips_.Serves(window)) toolTips_.Create(window, Metrics(), Layout());
  toolTips_.Relay(message.msg, message.wParam, message.lParam);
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
      ButtonUsed(hit.part);
      RunCommand(*this, CommandOf(hit.part), nullptr);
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
  ButtonUsed(arrow);
  RunCommand(*this, CommandOf(arrow), nullptr);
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
    ButtonUsed(pressed.part);
    // May destroy pages, or even this strip (it stays in memory, without a
    // window, until the message is done).
    RunCommand(*this, RowCommand::CloseActivePage, page);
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

// The row's own keys (RowKeys): the arrows, Home and End, and the active
// tab's menu from Shift+F10 (a system key) or the Menu key, as it comes up.
bool TTabStrip::WmKey(UINT key, bool released) {
  // Most keys that reach the row are none of its own (and every key comes
  // up): the modifiers are read only for a key that may be.
  if (!IsRowKey(key, KeyScope::Row, released)) return false;
  return PressRowKey(*this, KeyPressOf(key), KeyScope::Row, released);
}

// The tips of the close buttons say which page they close; a cut caption's
// tip is the whole caption.
bool TTabStrip::WmNotify(NMHDR& header) {
  switch (toolTips_.AsksFor(header)) {
    case StripToolTips::Asked::CloseText:
      toolTips_.AnswerTextRequest(header, CommandTip(RowCommand::CloseActivePage, control_.ActivePage()));
      return true;
    case StripToolTips::Asked::CutCaption: {
      const TRzTabSheet* page = hover_.part == RowPart::Tab ? PageAt(hover_) : nullptr;
      toolTips_.AnswerTextRequest(header, page ? page->Caption() : std::wstring());
      return true;
    }
    case StripToolTips::Asked::Nothing: break;
  }
  return false;
}

// Whether a tab's caption is cut short (it ends in an ellipsis), in the font
// it is drawn in: bold on the active tab, the row's own font elsewhere.
bool TTabStrip::CaptionCut(const StripLayout& layout, int index) const {
  const TabBox box = layout.Tab(index);
  const int room = box.caption.right - box.caption.left;
  if (index == layout.active && control_.BoldCurrentTab()) return captionWidths_[static_cast<size_t>(index)] > room;
  // The bold width is the widest the caption gets: what fits in it fits in any font.
  if (captionWidths_[static_cast<size_t>(index)] <= room) return false;
  return MeasureCaption(control_.Pages(index)->Caption(), Font()) > room;
}

}  // namespace tabs
