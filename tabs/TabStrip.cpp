#include "TabStrip.h"

#include <windowsx.h>

#include <algorithm>

#include "PageControl.h"
#include "TabSheet.h"
#include "TabStripAccessible.h"
#include "TabStripAutomation.h"
#include "TabStripColors.h"
#include "TabStripEvents.h"
#include "RowKeys.h"
#include "TabStrings.h"
#include "forms/Application.h"
#include "forms/SystemSettings.h"

namespace tabs {

using namespace forms;
namespace {

void Fill(HDC dc, const RECT& rect, COLORREF color) {
  SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

RECT CenteredSquare(const RECT& around, int size) {
  const int left = around.left + (around.right - around.left - size) / 2;
  const int top = around.top + (around.bottom - around.top - size) / 2;
  return {left, top, left + size, top + size};
}

}  // namespace

const ClassInfo TTabStrip::StaticClass{L"TTabStrip", &TWinControl::StaticClass, nullptr, nullptr};

TTabStrip::TTabStrip(TComponent* owner, TRzPageControl& control) : TWinControl(owner), control_(control) {
  SetTabStop(true);
  SetTabOrder(0);
  SetParentColor(true);
}

TTabStrip::~TTabStrip() = default;

void TTabStrip::CreateParams(WindowParams& params) {
  TWinControl::CreateParams(params);
  params.className = L"tabs.TabStrip";
  params.style &= ~WS_CLIPCHILDREN;
}

void TTabStrip::Teardown() noexcept { DisconnectAccessibility(); }

void TTabStrip::DisconnectAccessibility() noexcept {
  // Screen readers may still hold the objects; from now on they answer "gone".
  if (accessible_) {
    accessible_->Disconnect();
    accessible_->Release();
    accessible_ = nullptr;
  }
  if (automation_) {
    automation_->Disconnect();
    automation_->Release();
    automation_ = nullptr;
  }
}

// --- state ---------------------------------------------------------------------------------

StripMetrics TTabStrip::Metrics() const { return StripMetrics::ForDpi(Dpi(), control_.FixedDimension()); }

StripState TTabStrip::State() const {
  SettleWidths();
  StripState state;
  state.widths = tabWidths_;
  state.width = Width();
  state.active = control_.ActivePageIndex();
  state.firstVisible = firstVisible_;
  state.closeOnActiveTab = control_.ShowCloseButtonOnActiveTab();
  state.rowCloseButton = control_.ShowCloseButton();
  return state;
}

// Captions are measured in the bold font whether or not the tab is active,
// so no tab changes width when the active one changes.
int TTabStrip::MeasureCaption(const std::wstring& caption) const { return MeasureCaption(caption, boldFont_); }

int TTabStrip::MeasureCaption(const std::wstring& caption, const TFont& in) const {
  if (caption.empty() || !measuring_.Get()) return 0;
  SelectScope font(measuring_.Get(), in.Handle());
  RECT r{0, 0, 0, 0};
  DrawTextW(measuring_.Get(), caption.c_str(), static_cast<int>(caption.size()), &r,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  return r.right - r.left;
}

void TTabStrip::MeasureCaptions() {
  captionWidths_.clear();
  for (int i = 0; i < control_.PageCount(); ++i) captionWidths_.push_back(MeasureCaption(control_.Pages(i)->Caption()));
  widthsKey_ = {};
}

void TTabStrip::SettleWidths() const {
  const WidthsKey key{Dpi(), control_.FixedDimension(), control_.ShowCloseButtonOnActiveTab()};
  if (key == widthsKey_ && tabWidths_->Count() == static_cast<int>(captionWidths_.size())) return;
  const StripMetrics metrics = Metrics();
  std::vector<int> widths;
  widths.reserve(captionWidths_.size());
  for (const int caption : captionWidths_) widths.push_back(NaturalTabWidth(metrics, caption, key.closeOnActiveTab));
  tabWidths_->Assign(std::move(widths));
  widthsKey_ = key;
}

void TTabStrip::FontChanged() {
  TWinControl::FontChanged();
  boldFont_.Assign(Font());
  boldFont_.SetStyle(Font().Style() | static_cast<unsigned>(TFontStyle::fsBold));
  MeasureCaptions();
  Relayout();
}

void TTabStrip::Relayout() { RelayoutFrom(firstVisible_); }

void TTabStrip::RelayoutFrom(int firstVisible) {
  // The buttons may come or go with the new layout.
  const StripEvents::Batch settle(events_);
  StripState state = State();
  state.firstVisible = std::max(0, firstVisible);
  const StripMetrics metrics = Metrics();
  const StripLayout layout = LayOutStrip(metrics, state);
  firstVisible_ = layout.firstVisible;
  if (hover_.tab >= control_.PageCount()) hover_ = {};
  toolTips_.Follow(metrics, layout);
  Invalidate();
}

void TTabStrip::SystemSettingsChanged() {
  TWinControl::SystemSettingsChanged();
  // Text may measure differently under the new settings, and the kept
  // bitmap was made for the old screen: both are made again.
  MeasureCaptions();
  backBuffer_ = BitmapHandle();
  Relayout();
}

// Only the tabs or buttons that the mouse left and came to are painted again.
void TTabStrip::SetHover(PartRef hit) {
  if (hit == hover_) return;
  const StripLayout layout = Layout();
  InvalidateHit(layout, hover_);
  hover_ = hit;
  InvalidateHit(layout, hover_);
  // Over a tab whose caption is cut short, the whole caption as a tip.
  RECT cut{};
  if (hit.part == RowPart::Tab && CaptionCut(layout, hit.tab)) {
    const RECT tab = layout.Tab(hit.tab).rect;
    IntersectRect(&cut, &tab, &layout.tabsArea);
  }
  toolTips_.FollowCutCaption(cut);
}

void TTabStrip::InvalidateHit(const StripLayout& layout, PartRef hit) {
  if (!HandleAllocated() || hit.part == RowPart::Row) return;
  RECT area{};
  if (hit.part == RowPart::Tab || hit.part == RowPart::ActiveClose) {
    const RECT tab = layout.Tab(hit.tab).rect;
    IntersectRect(&area, &tab, &layout.tabsArea);
  } else {
    area = ButtonArea(Metrics(), layout, hit.part);
  }
  if (!IsRectEmpty(&area)) InvalidateRect(Handle(), &area, FALSE);
}

// --- painting --------------------------------------------------------------------------------

// What decides the row's colours right now (see TabStripColors.h).
StripColorInputs TTabStrip::ColorInputs() const {
  StripColorInputs in;
  in.highContrast = HighContrast();
  in.system = SystemColors::Current();
  in.layout.row = ColorToRgb(Color());
  in.layout.selectedText = ColorToRgb(control_.TextColors().Selected);
  in.layout.unselectedText = ColorToRgb(control_.TextColors().Unselected);
  in.layout.coloredTabs = control_.UseColoredTabs();
  return in;
}

// Paints what the system asks for: the part of the row that changed, with
// only the tabs that show in it.
void TTabStrip::WmPaint() {
  PaintScope paint(Handle());
  RECT client;
  GetClientRect(Handle(), &client);
  RECT dirty{};
  IntersectRect(&dirty, &paint.Dirty(), &client);
  BackBuffer buffer(paint.Dc(), client.right, client.bottom, &backBuffer_);
  const HDC dc = buffer.Dc();
  const StripLayout layout = Layout();
  const StripColorInputs colors = ColorInputs();
  const RowColors row = ColorsOfRow(colors);
  const auto needed = [&dirty](const RECT& rect) {
    RECT both{};
    return IntersectRect(&both, &rect, &dirty) != FALSE;
  };

  Fill(dc, dirty, row.background);
  // The line the tabs stand on; the active tab covers it.
  const int line = Metrics().line;
  const RECT baseline{0, client.bottom - line, client.right, client.bottom};
  Fill(dc, baseline, row.baseline);

  const int saved = SaveDC(dc);
  IntersectClipRect(dc, layout.tabsArea.left, layout.tabsArea.top, layout.tabsArea.right, layout.tabsArea.bottom);
  for (int i = layout.firstVisible; i <= layout.lastShown; ++i) {
    if (i != layout.active && needed(layout.Tab(i).rect)) PaintTab(dc, layout, colors, i);
  }
  if (layout.active >= layout.firstVisible && layout.active <= layout.lastShown &&
      needed(layout.Tab(layout.active).rect)) {
    PaintTab(dc, layout, colors, layout.active);
  }
  RestoreDC(dc, saved);

  if (layout.scrolls) {
    if (needed(layout.scrollLeft)) {
      PaintArrow(dc, colors, layout.scrollLeft, Pointing::Left, layout.canScrollLeft, RowPart::ScrollLeft);
    }
    if (needed(layout.scrollRight)) {
      PaintArrow(dc, colors, layout.scrollRight, Pointing::Right, layout.canScrollRight, RowPart::ScrollRight);
    }
    if (needed(layout.pageList)) PaintArrow(dc, colors, layout.pageList, Pointing::Down, true, RowPart::PageList);
  }
  if (layout.hasRowClose && needed(layout.rowClose)) {
    const bool any = control_.ActivePageIndex() >= 0;
    PaintCloseGlyph(dc, colors, CenteredSquare(layout.rowClose, Metrics().closeSize), RowPart::RowClose, any,
                    colors.system.text);
  }
  buffer.Present(dirty);
}

void TTabStrip::PaintTab(HDC dc, const StripLayout& layout, const StripColorInputs& colors, int index) {
  const TabBox box = layout.Tab(index);
  const TRzTabSheet* page = control_.Pages(index);
  const bool active = index == layout.active;
  const bool hot = hover_.part == RowPart::Tab && hover_.tab == index;
  const TabColors tab = ColorsOfTab(colors, ColorToRgb(page->Color()), active, hot);

  const StripMetrics metrics = Metrics();
  const int line = metrics.line;
  RECT body = box.rect;
  if (!active) body.bottom -= line;
  Fill(dc, body, tab.fill);
  // Left, top and right edges; the active tab opens into its page.
  Fill(dc, {body.left, body.top, body.left + line, body.bottom}, tab.edge);
  Fill(dc, {body.left, body.top, body.right, body.top + line}, tab.edge);
  Fill(dc, {body.right - line, body.top, body.right, body.bottom}, tab.edge);

  const std::wstring caption = page->Caption();
  const bool bold = active && control_.BoldCurrentTab();
  SelectScope font(dc, bold ? boldFont_.Handle() : Font().Handle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, tab.text);
  RECT text = box.caption;
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS | DT_NOPREFIX);

  if (active && layout.hasActiveClose) {
    PaintCloseGlyph(dc, colors, layout.activeClose, RowPart::ActiveClose, true, tab.closeGlyph);
  }
  if (active && control_.ShowFocusRect() && Focused() && !FocusCuesHidden()) {
    RECT focus = box.caption;
    InflateRect(&focus, metrics.focusInsetX, -metrics.focusInsetY);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawFocusRect(dc, &focus);
  }
}

ButtonState TTabStrip::StateOf(RowPart button, bool enabled) const noexcept {
  if (!enabled) return ButtonState::Disabled;
  if (hover_.part != button) return ButtonState::Normal;
  return pressed_.part == button ? ButtonState::Pressed : ButtonState::Hot;
}

void TTabStrip::PaintCloseGlyph(HDC dc, const StripColorInputs& colors, const RECT& box, RowPart kind, bool enabled,
                                COLORREF glyph) {
  const ButtonColors button = ColorsOfButton(colors, StateOf(kind, enabled), glyph, false);
  if (button.filled) {
    BrushHandle brush(CreateSolidBrush(button.face));
    PenHandle outline(CreatePen(PS_SOLID, 1, button.face));
    SelectScope useBrush(dc, brush.Get());
    SelectScope usePen(dc, outline.Get());
    const int corner = std::max<int>(2, (box.right - box.left) / 4);
    RoundRect(dc, box.left, box.top, box.right, box.bottom, corner, corner);
  }
  // The cross: its strokes grow with the density, so it stays crisp.
  const int thickness = Metrics().closeStroke;
  const int inset = (box.right - box.left) * 3 / 10;
  LOGBRUSH stroke{BS_SOLID, button.glyph, 0};
  PenHandle pen(
      ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, static_cast<DWORD>(thickness), &stroke, 0, nullptr));
  SelectScope usePen(dc, pen.Get());
  const int left = box.left + inset;
  const int top = box.top + inset;
  const int right = box.right - inset;
  const int bottom = box.bottom - inset;
  MoveToEx(dc, left, top, nullptr);
  LineTo(dc, right, bottom);
  MoveToEx(dc, right - 1, top, nullptr);
  LineTo(dc, left - 1, bottom);
}

void TTabStrip::PaintArrow(HDC dc, const StripColorInputs& colors, const RECT& box, Pointing pointing, bool enabled,
                           RowPart kind) {
  // An arrow scrolls as it is pressed, so it shows no pressed state of its own.
  ButtonState state = StateOf(kind, enabled);
  if (state == ButtonState::Pressed) state = ButtonState::Hot;
  const ButtonColors button = ColorsOfButton(colors, state, colors.system.text, true);
  Fill(dc, box, button.face);
  const int size = std::max<int>(3, (box.bottom - box.top) / 4);
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  // The triangle points away from its base, which sits half a size from the centre.
  POINT points[3];
  if (pointing == Pointing::Down) {
    const int base = cy - size / 2;
    const int tip = cy + size / 2 + 1;
    points[0] = {cx - size, base};
    points[1] = {cx, tip};
    points[2] = {cx + size, base};
  } else {
    const bool left = pointing == Pointing::Left;
    const int base = left ? cx + size / 2 : cx - size / 2;
    const int tip = left ? cx - size / 2 - 1 : cx + size / 2 + 1;
    points[0] = {base, cy - size};
    points[1] = {tip, cy};
    points[2] = {base, cy + size};
  }
  BrushHandle brush(CreateSolidBrush(button.glyph));
  PenHandle pen(CreatePen(PS_SOLID, 1, button.glyph));
  SelectScope useBrush(dc, brush.Get());
  SelectScope usePen(dc, pen.Get());
  Polygon(dc, points, 3);
}

// --- input -----------------------------------------------------------------------------------

// Each message the strip handles has a handler of its own; everything else,
// and what a handler passes on, goes to the base class.
void TTabStrip::WndProc(Message& message) {
  if (message.msg >= WM_MOUSEFIRST && message.msg <= WM_MOUSELAST) RelayToTips(message);
  switch (message.msg) {
    case WM_PAINT: WmPaint(); return;
    case WM_ERASEBKGND: message.result = 1; return;
    case WM_SIZE: WmSize(message); return;
    case WM_MOUSEMOVE: WmMouseMove(PointOf(message)); return;
    case WM_MOUSELEAVE: WmMouseLeave(); return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: WmLeftButtonDown(PointOf(message)); return;
    case WM_LBUTTONUP: WmLeftButtonUp(PointOf(message)); return;
    case WM_MBUTTONDOWN: WmMiddleButtonDown(PointOf(message)); return;
    case WM_MBUTTONUP: WmMiddleButtonUp(PointOf(message)); return;
    case WM_CAPTURECHANGED: WmCaptureChanged(reinterpret_cast<HWND>(message.lParam)); break;
    case WM_SETFOCUS: {
      // Windows tells of the row taking the focus; the row tells which tab has it.
      const StripEvents::Batch settle(events_);
      events_.FocusArrived();
      Invalidate();
      break;
    }
    case WM_KILLFOCUS:
      events_.FocusLeft();
      Invalidate();
      break;
    case WM_UPDATEUISTATE:
      // Whether the focus is shown changed (the form keeps the state): the row draws it.
      Invalidate();
      return;
    case WM_TIMER: WmTimer(static_cast<UINT_PTR>(message.wParam)); return;
    case WM_CONTEXTMENU:
      if (WmContextMenu(reinterpret_cast<HWND>(message.wParam), message.lParam)) return;
      break;
    case WM_DESTROY: DisconnectAccessibility(); break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      if (WmMouseWheel(GET_WHEEL_DELTA_WPARAM(message.wParam), message.msg == WM_MOUSEHWHEEL)) return;
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
      if (WmKey(static_cast<UINT>(message.wParam), message.msg == WM_KEYUP)) return;
      break;
    case WM_GETDLGCODE: message.result = DLGC_WANTARROWS; return;
    case WM_GETOBJECT:
      if (WmGetObject(message)) return;
      break;
    case WM_NOTIFY:
      if (WmNotify(*reinterpret_cast<NMHDR*>(message.lParam))) return;
      break;
    default:
      if (IsRowCommandMessage(message.msg)) {
        commands_.RunQueued(*this);
        return;
      }
      break;
  }
  TWinControl::WndProc(message);
}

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
void TTabStrip::WmLeftButtonDown(POINT point) {
  lastPoint_ = point;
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
  const KeyPress press{key, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_MENU) < 0};
  return PressRowKey(*this, press, KeyScope::Row, released);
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

// Screen readers ask for the client object (MSAA); every other question
// goes to UI Automation with the row's provider, which answers the questions
// it knows (its own, UiaRootObjectId, and those by which it brings the
// provider's events to MSAA's listeners) and leaves the rest to the system.
// A row on its way out hands nothing out.
bool TTabStrip::WmGetObject(Message& message) {
  if (Going()) return false;
  // A screen reader's first question brings COM in: until one asks, the
  // program runs without it.
  if (!Application->InitializeCom()) return false;
  if (static_cast<LONG>(message.lParam) == OBJID_CLIENT) {
    if (!accessible_) accessible_ = new StripAccessible(*this);
    message.result = accessible_->ResultFor(message.wParam);
    return true;
  }
  if (!automation_) automation_ = StripAutomation::ForRow(*this);
  message.result = automation_->ResultFor(message.wParam, message.lParam);
  return message.result != 0;
}

IRawElementProviderSimple* TTabStrip::AutomationElement() {
  if (!automation_ && HandleAllocated() && !Going()) automation_ = StripAutomation::ForRow(*this);
  return automation_;
}

// The row goes with its page control, which goes with its owner: the row
// itself is the control's, held apart from the owner tree.
bool TTabStrip::Going() const noexcept { return BeingDestroyed() || control_.BeingDestroyed(); }

void TTabStrip::HandleCreated() {
  TWinControl::HandleCreated();
  // What the row is as its window comes is nobody's news.
  events_.Forget();
}

void TTabStrip::TopLevelEnabledChanged() {
  TWinControl::TopLevelEnabledChanged();
  // A modal dialog came or went: what the row tells is told now, before the
  // dialog's own loop runs.
  events_.Settle();
}

RowCommandQueue::Answer TTabStrip::AskCommand(RowCommand command, TRzTabSheet* page) {
  return commands_.Ask(*this, command, page);
}

void TTabStrip::ButtonUsed(RowPart button) {
  if (automation_ && IsButton(button) && button != RowPart::PageList) {
    automation_->RaiseEvent({button, button == RowPart::ActiveClose ? control_.ActivePageIndex() : -1},
                            uia::kInvokeInvokedEventId);
  }
}

void TTabStrip::ScrollIntoView(int index) { RelayoutFrom(ScrollToShow(Metrics(), State(), index)); }

// --- what the page control tells the row ------------------------------------------------------

void TTabStrip::PageAdded(int index) {
  const TRzTabSheet& page = *control_.Pages(index);
  const int width = MeasureCaption(page.Caption());
  // The tabs' widths follow the captions one tab at a time while they are in
  // step with them; otherwise SettleWidths makes them all again.
  if (tabWidths_->Count() == static_cast<int>(captionWidths_.size())) {
    tabWidths_->Insert(index, NaturalTabWidth(Metrics(), width, control_.ShowCloseButtonOnActiveTab()));
  }
  captionWidths_.insert(captionWidths_.begin() + index, width);
  events_.TabAdded(page);
  Relayout();
}

void TTabStrip::PageRemoved(int index, unsigned serial) {
  if (tabWidths_->Count() == static_cast<int>(captionWidths_.size())) tabWidths_->Erase(index);
  captionWidths_.erase(captionWidths_.begin() + index);
  events_.TabRemoved(serial, index);
  Relayout();
}

void TTabStrip::PageRenamed(int index) {
  const TRzTabSheet& page = *control_.Pages(index);
  const int width = MeasureCaption(page.Caption());
  captionWidths_[static_cast<size_t>(index)] = width;
  if (tabWidths_->Count() == static_cast<int>(captionWidths_.size())) {
    tabWidths_->Set(index, NaturalTabWidth(Metrics(), width, control_.ShowCloseButtonOnActiveTab()));
  }
  events_.TabRenamed(page);
  Relayout();
}

}  // namespace tabs
