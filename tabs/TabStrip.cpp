#include "TabStrip.h"

#include <algorithm>

#include "PageControl.h"
#include "TabSheet.h"
#include "TabStripAccessible.h"
#include "TabStripAutomation.h"
#include "TabStripEvents.h"
#include "forms/Application.h"

namespace tabs {

using namespace forms;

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

// --- size ----------------------------------------------------------------------------------

void TTabStrip::WmSize(Message& message) {
  DefaultHandler(message);
  // A row that grows narrower keeps the active tab in view, as activating a
  // tab brings it into view: a tab scrolled off the end could be neither
  // seen nor found by a screen reader.
  ScrollIntoView(control_.ActivePageIndex());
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
  // What the row is as its window comes is nobody's news, and what was
  // asked of a window before it waits no more.
  events_.Forget();
  commands_.Forget();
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
