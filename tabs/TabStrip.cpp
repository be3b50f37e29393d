#include "TabStrip.h"

#include <windowsx.h>

#include <algorithm>

#include "PageControl.h"
#include "TabSheet.h"
#include "TabStripAccessible.h"
#include "TabStripAutomation.h"
#include "TabStripColors.h"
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
  StripState state = State();
  state.firstVisible = std::max(0, firstVisible);
  const StripMetrics metrics = Metrics();
  const StripLayout layout = LayOutStrip(metrics, state);
  firstVisible_ = layout.firstVisible;
  if (hover_.index >= control_.PageCount()) hover_ = {};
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
void TTabStrip::SetHover(Hit hit) {
  if (hit == hover_) return;
  const StripLayout layout = Layout();
  InvalidateHit(layout, hover_);
  hover_ = hit;
  InvalidateHit(layout, hover_);
  // Over a tab whose caption is cut short, the whole caption as a tip.
  RECT cut{};
  if (hit.kind == HitKind::Tab && CaptionCut(layout, hit.index)) {
    const RECT tab = layout.Tab(hit.index).rect;
    IntersectRect(&cut, &tab, &layout.tabsArea);
  }
  toolTips_.FollowCutCaption(cut);
}

void TTabStrip::InvalidateHit(const StripLayout& layout, Hit hit) {
  if (!HandleAllocated() || hit.kind == HitKind::None) return;
  RECT area{};
  if (hit.kind == HitKind::Tab || hit.kind == HitKind::ActiveClose) {
    const RECT tab = layout.Tab(hit.index).rect;
    IntersectRect(&area, &tab, &layout.tabsArea);
  } else {
    area = ButtonArea(Metrics(), layout, hit.kind);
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
      PaintArrow(dc, colors, layout.scrollLeft, Pointing::Left, layout.canScrollLeft, HitKind::ScrollLeft);
    }
    if (needed(layout.scrollRight)) {
      PaintArrow(dc, colors, layout.scrollRight, Pointing::Right, layout.canScrollRight, HitKind::ScrollRight);
    }
    if (needed(layout.pageList)) PaintArrow(dc, colors, layout.pageList, Pointing::Down, true, HitKind::PageList);
  }
  if (layout.hasRowClose && needed(layout.rowClose)) {
    const bool any = control_.ActivePageIndex() >= 0;
    PaintCloseGlyph(dc, colors, CenteredSquare(layout.rowClose, Metrics().closeSize), HitKind::RowClose, any,
                    colors.system.text);
  }
  buffer.Present(dirty);
}

void TTabStrip::PaintTab(HDC dc, const StripLayout& layout, const StripColorInputs& colors, int index) {
  const TabBox box = layout.Tab(index);
  const TRzTabSheet* page = control_.Pages(index);
  const bool active = index == layout.active;
  const bool hot = hover_.kind == HitKind::Tab && hover_.index == index;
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
    PaintCloseGlyph(dc, colors, layout.activeClose, HitKind::ActiveClose, true, tab.closeGlyph);
  }
  if (active && control_.ShowFocusRect() && Focused() && !FocusCuesHidden()) {
    RECT focus = box.caption;
    InflateRect(&focus, metrics.focusInsetX, -metrics.focusInsetY);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawFocusRect(dc, &focus);
  }
}

ButtonState TTabStrip::StateOf(HitKind button, bool enabled) const noexcept {
  if (!enabled) return ButtonState::Disabled;
  if (hover_.kind != button) return ButtonState::Normal;
  return pressed_.kind == button ? ButtonState::Pressed : ButtonState::Hot;
}

void TTabStrip::PaintCloseGlyph(HDC dc, const StripColorInputs& colors, const RECT& box, HitKind kind, bool enabled,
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
                           HitKind kind) {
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
    case WM_SETFOCUS:
      Invalidate();
      if (automation_) automation_->FocusMoved();
      break;
    case WM_KILLFOCUS: Invalidate(); break;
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
    case WM_KEYDOWN: WmKeyDown(static_cast<UINT>(message.wParam)); return;
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
      // Shift+F10 (a system key) and the Menu key, as it comes up: the
      // active tab's menu.
      if (WmMenuKey(message.msg, static_cast<UINT>(message.wParam))) return;
      break;
    case WM_GETDLGCODE: message.result = DLGC_WANTARROWS; return;
    case WM_GETOBJECT:
      if (WmGetObject(message)) return;
      break;
    case WM_NOTIFY:
      if (WmNotify(*reinterpret_cast<NMHDR*>(message.lParam))) return;
      break;
    case kPartAction: WmPartAction(message.wParam, message.lParam); return;
    default: break;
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
  if (notches != 0) ScrollTo(firstVisible_ + notches);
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

// A tab activates as soon as it is pressed; the buttons act on release, so the
// press only marks them (and the arrows scroll at once, a step per press).
// The list of pages opens as the button is pressed, as a drop-down does; an
// arrow scrolls a tab at once and again while it is held (RepeatScroll).
void TTabStrip::WmLeftButtonDown(POINT point) {
  lastPoint_ = point;
  const Hit hit = HitTest(Metrics(), Layout(), point);
  switch (hit.kind) {
    case HitKind::Tab: control_.SetActivePageIndex(hit.index); return;
    case HitKind::PageList: ShowPageList(); return;
    case HitKind::ScrollLeft:
    case HitKind::ScrollRight:
      ButtonUsed(hit.kind);
      ScrollTo(firstVisible_ + (hit.kind == HitKind::ScrollLeft ? -1 : 1));
      // The first repeat comes after the keyboard's delay, as a held key's does.
      SetTimer(Handle(), kRepeatTimer, RepeatDelay(), nullptr);
      break;
    case HitKind::ActiveClose:
    case HitKind::RowClose: break;
    case HitKind::None: return;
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
  const HitKind arrow = pressed_.kind;
  if (arrow != HitKind::ScrollLeft && arrow != HitKind::ScrollRight) {
    KillTimer(Handle(), kRepeatTimer);
    return;
  }
  SetTimer(Handle(), kRepeatTimer, RepeatInterval(), nullptr);
  const StripLayout layout = Layout();
  if (HitTest(Metrics(), layout, lastPoint_).kind != arrow) return;
  const bool can = arrow == HitKind::ScrollLeft ? layout.canScrollLeft : layout.canScrollRight;
  if (!can) return;
  ButtonUsed(arrow);
  ScrollTo(firstVisible_ + (arrow == HitKind::ScrollLeft ? -1 : 1));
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
  const Hit pressed = pressed_;
  if (pressed.kind == HitKind::None) return;
  pressed_ = {};
  KillTimer(Handle(), kRepeatTimer);
  ReleaseCaptureUnlessHeld();
  Invalidate();
  const Hit released = HitTest(Metrics(), Layout(), point);
  // A close button acts when the button is released over it, as Windows buttons do.
  if (released.kind == pressed.kind && (pressed.kind == HitKind::ActiveClose || pressed.kind == HitKind::RowClose)) {
    ButtonUsed(pressed.kind);
    // May destroy pages, or even this strip (it stays in memory, without a
    // window, until the message is done).
    control_.CloseActivePage();
  }
}

// The middle button closes the tab it is pressed and released on; the close
// glyph of the active tab counts as part of its tab.
void TTabStrip::WmMiddleButtonDown(POINT point) {
  const Hit hit = HitTest(Metrics(), Layout(), point);
  if (hit.kind != HitKind::Tab && hit.kind != HitKind::ActiveClose) return;
  middlePressedTab_ = hit.index;
  SetCapture(Handle());
}

void TTabStrip::WmMiddleButtonUp(POINT point) {
  const int pressedTab = middlePressedTab_;
  if (pressedTab < 0) return;
  middlePressedTab_ = -1;
  ReleaseCaptureUnlessHeld();
  const Hit hit = HitTest(Metrics(), Layout(), point);
  if ((hit.kind == HitKind::Tab || hit.kind == HitKind::ActiveClose) && hit.index == pressedTab) {
    // A middle click closes the tab under it, through the same rule as the
    // buttons; a tab in the background goes without taking the user away
    // from the page they are on.
    control_.ClosePage(*control_.Pages(pressedTab));  // may destroy this strip too, as above
  }
}

// Another window took the mouse: whatever button was held here is let go
// without acting.
void TTabStrip::WmCaptureChanged(HWND newCapture) {
  if (newCapture == Handle() || (pressed_.kind == HitKind::None && middlePressedTab_ < 0)) return;
  KillTimer(Handle(), kRepeatTimer);
  pressed_ = {};
  middlePressedTab_ = -1;
  Invalidate();
}

// The mouse stays with the strip while either button is still held on it.
void TTabStrip::ReleaseCaptureUnlessHeld() {
  if (pressed_.kind == HitKind::None && middlePressedTab_ < 0 && GetCapture() == Handle()) ReleaseCapture();
}

bool TTabStrip::WmMenuKey(UINT msg, UINT key) {
  const bool shiftF10 = key == VK_F10 && GetKeyState(VK_SHIFT) < 0 && msg != WM_KEYUP;
  const bool menuKey = key == VK_APPS && msg == WM_KEYUP;
  if (!shiftF10 && !menuKey) return false;
  WmContextMenu(Handle(), -1);
  return true;
}

void TTabStrip::WmKeyDown(UINT key) {
  if (key == VK_APPS) return;  // the menu opens as the key comes up
  if (WmMenuKey(WM_KEYDOWN, key)) return;
  const int count = control_.PageCount();
  const int current = control_.ActivePageIndex();
  int next;
  switch (key) {
    case VK_LEFT: next = current > 0 ? current - 1 : current; break;
    case VK_RIGHT: next = current + 1 < count ? current + 1 : current; break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    default: return;
  }
  if (next != current && next >= 0) {
    control_.SetActivePageIndex(next);
    // Arrow keys move between tabs without leaving the row.
    if (HandleAllocated() && CanFocus()) ::SetFocus(Handle());
  }
}

// The tips of the close buttons say which page they close; a cut caption's
// tip is the whole caption.
bool TTabStrip::WmNotify(NMHDR& header) {
  switch (toolTips_.AsksFor(header)) {
    case StripToolTips::Asked::CloseText: {
      const int active = control_.ActivePageIndex();
      const std::wstring caption = active >= 0 ? control_.Pages(active)->Caption() : std::wstring();
      toolTips_.AnswerTextRequest(header, CloseButtonText(caption, active >= 0, true));
      return true;
    }
    case StripToolTips::Asked::CutCaption: {
      const bool onTab = hover_.kind == HitKind::Tab && hover_.index < control_.PageCount();
      toolTips_.AnswerTextRequest(header, onTab ? control_.Pages(hover_.index)->Caption() : std::wstring());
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

// Screen readers ask for the client object (MSAA) or for the window's UI
// Automation provider; every other object is the system's.
bool TTabStrip::WmGetObject(Message& message) {
  const auto asked = static_cast<LONG>(message.lParam);
  if (asked != OBJID_CLIENT && asked != uia::kRootObjectId) return false;
  // A screen reader's first question brings COM in: until one asks, the
  // program runs without it.
  if (!Application->InitializeCom()) return false;
  if (asked == OBJID_CLIENT) {
    if (!accessible_) accessible_ = new StripAccessible(*this);
    message.result = accessible_->ResultFor(message.wParam);
  } else {
    if (!automation_) automation_ = StripAutomation::ForRow(*this);
    message.result = automation_->ResultFor(message.wParam, message.lParam);
  }
  return true;
}

IRawElementProviderSimple* TTabStrip::AutomationElement() {
  if (!automation_ && HandleAllocated() && !Destroying()) automation_ = StripAutomation::ForRow(*this);
  return automation_;
}

bool TTabStrip::TakesInput() const noexcept {
  if (!HandleAllocated() || !IsWindowVisible(Handle())) return false;
  for (HWND window = Handle(); window; window = GetParent(window)) {
    if (!IsWindowEnabled(window)) return false;
    if (!(GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) break;
  }
  return true;
}

void TTabStrip::PostPartAction(PartRef part) {
  const unsigned serial = part.part == RowPart::Tab ? control_.Pages(part.tab)->Serial() : 0;
  PostMessageW(Handle(), kPartAction, static_cast<WPARAM>(part.part), static_cast<LPARAM>(serial));
}

// What a screen reader asked for, now that its call has returned: the part
// as it is now (a tab found again by its page), and refused, as everything
// is, if a modal dialog has come up meanwhile. The message may come from
// anywhere, so it is read as a request and nothing more.
void TTabStrip::WmPartAction(WPARAM partValue, LPARAM serial) {
  if (partValue > static_cast<WPARAM>(RowPart::PageList)) return;
  PartRef part{static_cast<RowPart>(partValue), -1};
  if (part.part == RowPart::Tab) {
    for (int i = 0; i < control_.PageCount(); ++i) {
      if (control_.Pages(i)->Serial() == static_cast<unsigned>(serial)) part.tab = i;
    }
    if (part.tab < 0) return;
  }
  UsePart(*this, part);
}

void TTabStrip::ButtonUsed(HitKind button) {
  if (!automation_) return;
  switch (button) {
    case HitKind::ActiveClose: automation_->ButtonInvoked(RowPart::ActiveClose); break;
    case HitKind::RowClose: automation_->ButtonInvoked(RowPart::RowClose); break;
    case HitKind::ScrollLeft: automation_->ButtonInvoked(RowPart::ScrollLeft); break;
    case HitKind::ScrollRight: automation_->ButtonInvoked(RowPart::ScrollRight); break;
    case HitKind::PageList:
    case HitKind::Tab:
    case HitKind::None: break;
  }
}

void TTabStrip::ScrollIntoView(int index) { RelayoutFrom(ScrollToShow(Metrics(), State(), index)); }

// --- what screen readers hear of the pages ---------------------------------------------------

void TTabStrip::NotifyScreenReaders(DWORD event, LONG child) const {
  if (HandleAllocated()) NotifyWinEvent(event, Handle(), OBJID_CLIENT, child);
}

void TTabStrip::PageAdded(int index) {
  const int width = MeasureCaption(control_.Pages(index)->Caption());
  // The tabs' widths follow the captions one tab at a time while they are in
  // step with them; otherwise SettleWidths makes them all again.
  if (tabWidths_->Count() == static_cast<int>(captionWidths_.size())) {
    tabWidths_->Insert(index, NaturalTabWidth(Metrics(), width, control_.ShowCloseButtonOnActiveTab()));
  }
  captionWidths_.insert(captionWidths_.begin() + index, width);
  Relayout();
  NotifyScreenReaders(EVENT_OBJECT_CREATE, index + 1);
  if (automation_) automation_->TabAdded(index);
}

void TTabStrip::PageRemoved(int index, unsigned serial) {
  if (tabWidths_->Count() == static_cast<int>(captionWidths_.size())) tabWidths_->Erase(index);
  captionWidths_.erase(captionWidths_.begin() + index);
  Relayout();
  NotifyScreenReaders(EVENT_OBJECT_DESTROY, index + 1);
  if (automation_) automation_->TabRemoved(serial);
}

void TTabStrip::PageRenamed(int index) {
  const int width = MeasureCaption(control_.Pages(index)->Caption());
  captionWidths_[static_cast<size_t>(index)] = width;
  if (tabWidths_->Count() == static_cast<int>(captionWidths_.size())) {
    tabWidths_->Set(index, NaturalTabWidth(Metrics(), width, control_.ShowCloseButtonOnActiveTab()));
  }
  Relayout();
  NotifyScreenReaders(EVENT_OBJECT_NAMECHANGE, index + 1);
  if (automation_) automation_->TabRenamed(index);
}

void TTabStrip::PageSelected(int index) {
  NotifyScreenReaders(EVENT_OBJECT_SELECTION, index + 1);
  if (Focused()) NotifyScreenReaders(EVENT_OBJECT_FOCUS, index + 1);
  if (automation_) automation_->TabSelected(index);
}

}  // namespace tabs
