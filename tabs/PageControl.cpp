#include "PageControl.h"

#include <algorithm>

#include "TabSheet.h"
#include "TabStrip.h"
#include "forms/Dpi.h"
#include "forms/Exceptions.h"
#include "forms/Form.h"
#include "forms/Properties.h"

namespace tabs {

using namespace forms;

namespace {

// The setter of a property that is a flag.
template <void (TRzPageControl::*set)(bool)>
constexpr auto kFlagSetter = [](TRzPageControl& c, const LayoutValue& v) { (c.*set)(ReadBool(v)); };

}  // namespace

void TRzPageControl::DescribeProperties(PropertyTable& t) {
  t.Add<TRzPageControl>(L"ShowCloseButton", kFlagSetter<&TRzPageControl::SetShowCloseButton>);
  t.Add<TRzPageControl>(L"ShowCloseButtonOnActiveTab", kFlagSetter<&TRzPageControl::SetShowCloseButtonOnActiveTab>);
  t.Add<TRzPageControl>(L"BoldCurrentTab", kFlagSetter<&TRzPageControl::SetBoldCurrentTab>);
  t.Add<TRzPageControl>(L"UseColoredTabs", kFlagSetter<&TRzPageControl::SetUseColoredTabs>);
  t.Add<TRzPageControl>(L"ShowFocusRect", kFlagSetter<&TRzPageControl::SetShowFocusRect>);
  t.Add<TRzPageControl>(L"TextColors.Selected", [](TRzPageControl& c, const LayoutValue& v) {
    TTabTextColors colors = c.TextColors();
    colors.Selected = ReadColor(v);
    c.SetTextColors(colors);
  });
  t.Add<TRzPageControl>(L"TextColors.Unselected", [](TRzPageControl& c, const LayoutValue& v) {
    TTabTextColors colors = c.TextColors();
    colors.Unselected = ReadColor(v);
    c.SetTextColors(colors);
  });
  t.Add<TRzPageControl>(L"FixedDimension", [](TRzPageControl& c, const LayoutValue& v) {
    c.SetFixedDimension(ReadDesignFigure(c, v, 8, 200));
  });
  t.Add<TRzPageControl>(L"ActivePage", [](TRzPageControl& c, const LayoutValue& v, LoadContext& context) {
    context.Resolve(v, [&c](TComponent& target) {
      if (!target.InheritsFrom(TRzTabSheet::StaticClass)) throw ELayoutValueError(target.Name() + L" is not a page");
      auto& page = static_cast<TRzTabSheet&>(target);
      if (page.PageControl() != &c) throw ELayoutValueError(page.Name() + L" is not a page of " + c.Name());
      c.SetActivePage(&page);
    });
  });
  t.Add<TRzPageControl>(L"TabIndex", [](TRzPageControl& c, const LayoutValue& v, LoadContext& context) {
    const int index = ReadInt(v, -1, 32767);
    // Pages come later in the layout: choose once they exist.
    context.AfterLoad([&c, index] { c.SetActivePageIndex(index); });
  });
  t.Add<TRzPageControl>(L"OnClose", [](TRzPageControl& c, const LayoutValue& v, LoadContext& context) {
    c.OnClose = context.Handler<TCloseQueryEvent>(v);
  });
  t.Add<TRzPageControl>(L"OnChange", [](TRzPageControl& c, const LayoutValue& v, LoadContext& context) {
    c.OnChange = context.Handler<TNotifyEvent>(v);
  });
}

const ClassInfo TRzPageControl::StaticClass{L"TRzPageControl", &TWinControl::StaticClass,
                                            &ClassInfo::ConstructWith<TRzPageControl>,
                                            &TRzPageControl::DescribeProperties};

TRzPageControl::TRzPageControl(TComponent* owner) : TWinControl(owner), fixedDimension_(ScaleFromDesign(26)) {
  SetTabStop(false);
  strip_ = MakeUnowned<TTabStrip>(*this);
  strip_->SetParent(this);
  SetBounds(0, 0, ScaleFromDesign(289), ScaleFromDesign(193));
}

// The strip goes last, after the pages (no page is activated meanwhile).
TRzPageControl::~TRzPageControl() = default;

void TRzPageControl::CreateParams(WindowParams& params) {
  TWinControl::CreateParams(params);
  params.className = L"tabs.PageControl";
  params.exStyle |= WS_EX_CONTROLPARENT;
}

TRzTabSheet* TRzPageControl::Pages(int index) const {
  if (index < 0 || index >= PageCount()) throw Exception(L"Page index out of range");
  return pages_[static_cast<size_t>(index)];
}

int TRzPageControl::IndexOfPage(const TRzTabSheet* page) const noexcept {
  if (!page) return -1;
  const auto found = places_.find(page);
  return found != places_.end() ? found->second : -1;
}

RECT TRzPageControl::PageArea() const {
  RECT area{0, 0, ClientWidth(), ClientHeight()};
  area.top = std::min<LONG>(area.bottom, fixedDimension_);
  // A one-pixel frame around the pages.
  InflateRect(&area, -1, 0);
  area.bottom = std::max(area.top, area.bottom - 1);
  return area;
}

// Only the page on show is sized: the others are sized as they are shown
// (SetActivePageIndex), so that a window of a thousand pages resizes as
// quickly as a window of three.
void TRzPageControl::AlignControls() {
  if (!strip_) return;
  strip_->SetBounds(0, 0, ClientWidth(), fixedDimension_);
  if (active_) {
    const RECT area = PageArea();
    active_->SetBounds(area.left, area.top, area.right - area.left, area.bottom - area.top);
  }
  strip_->Relayout();
}

// --- pages --------------------------------------------------------------------------------

TRzTabSheet& TRzPageControl::AddPage() {
  Owned<TRzTabSheet> page = MakeUnowned<TRzTabSheet>();
  page->SetParent(this);
  TRzTabSheet& added = *page;
  InsertComponent(Owned<TComponent>(page.release()));
  return added;
}

void TRzPageControl::ChildJoined(TWinControl& child) {
  TWinControl::ChildJoined(child);
  if (!child.InheritsFrom(TRzTabSheet::StaticClass)) return;
  auto& page = static_cast<TRzTabSheet&>(child);
  const StripEvents::Batch settle(strip_->Events());
  page.SetVisible(false);
  const RECT area = PageArea();
  page.SetBounds(area.left, area.top, area.right - area.left, area.bottom - area.top);
  places_[&page] = PageCount();
  pages_.push_back(&page);
  strip_->PageAdded(PageCount() - 1);
}

void TRzPageControl::ChildLeaving(TWinControl& child) noexcept {
  TWinControl::ChildLeaving(child);
  if (!child.InheritsFrom(TRzTabSheet::StaticClass)) return;
  auto& page = static_cast<TRzTabSheet&>(child);
  const int index = IndexOfPage(&page);
  if (index < 0) return;
  pages_.erase(pages_.begin() + index);
  places_.erase(&page);
  // The pages after it move up one place (none, when the last page goes).
  for (int i = index; i < PageCount(); ++i) places_[pages_[static_cast<size_t>(i)]] = i;
  // A handler asked about this page may have destroyed it itself.
  if (closing_ == &page) closing_ = nullptr;
  // Pages the form takes down before this control choose no page and fire
  // no OnChange: the handler's form is going.
  if (BeingDestroyed()) return;
  // The row lets go of the tab before another page comes forward: the
  // handlers that the activation runs may let the row paint, and it must
  // not find the page that is going. Screen readers hear of both at the end.
  const StripEvents::Batch settle(strip_->Events());
  strip_->PageRemoved(index, page.Serial());
  if (active_ == &page) {
    active_ = nullptr;
    // The page before becomes active; the first one when the first went.
    try {
      SetActivePageIndex(pages_.empty() ? -1 : std::max(0, index - 1));
    } catch (...) {
      // Activation failing (a handler of OnChange throwing) must not stop the page going.
    }
  }
}

void TRzPageControl::PageRenamed(const TRzTabSheet& page) {
  const StripEvents::Batch settle(strip_->Events());
  const int index = IndexOfPage(&page);
  if (index >= 0) strip_->PageRenamed(index);
}

void TRzPageControl::PageRecoloured() { strip_->Relayout(); }

void TRzPageControl::SetActivePage(TRzTabSheet* page) {
  if (page && page->PageControl() != this) throw EInvalidOperation(L"The page belongs to another control");
  SetActivePageIndex(IndexOfPage(page));
}

bool TRzPageControl::Holds(HWND window) const {
  return HandleAllocated() && window && (window == Handle() || IsChild(Handle(), window));
}

void TRzPageControl::SetActivePageIndex(int index) {
  Activate((index >= 0 && index < PageCount()) ? pages_[static_cast<size_t>(index)] : nullptr, PageFocus::FollowsPage);
}

void TRzPageControl::ActivatePage(TRzTabSheet& page, PageFocus focus) {
  if (IndexOfPage(&page) < 0) throw EInvalidOperation(L"The page belongs to another control");
  Activate(&page, focus);
}

void TRzPageControl::Activate(TRzTabSheet* next, PageFocus focusGoes) {
  // Screen readers hear of the page that came forward once the focus has settled.
  const StripEvents::Batch settle(strip_->Events());
  const int index = IndexOfPage(next);
  if (next == active_) {
    strip_->ScrollIntoView(index);
    if (focusGoes == PageFocus::OnTabs && strip_->CanFocus() && !strip_->Focused()) strip_->SetFocus();
    return;
  }
  const HWND focus = GetFocus();
  const bool focusWasInside = Holds(focus);
  TRzTabSheet* previous = active_;
  if (previous && previous->HandleAllocated() && focus && IsChild(previous->Handle(), focus)) {
    previous->RememberFocus(focus);
  }
  active_ = next;
  if (next) {
    const RECT area = PageArea();
    next->SetBounds(area.left, area.top, area.right - area.left, area.bottom - area.top);
    next->SetVisible(true);
  }
  if (previous) previous->SetVisible(false);
  strip_->ScrollIntoView(ActivePageIndex());
  if (focusGoes == PageFocus::OnTabs) {
    // The row keeps the focus, or takes it: the page shown under it never
    // has it on the way.
    if (strip_->CanFocus() && GetFocus() != strip_->Handle()) strip_->SetFocus();
  } else {
    MoveFocusInto(next, focus, focusWasInside);
  }
  Fire(OnChange, this);
}

// The focus follows the active page into its window, to the control that had
// it last. A page with nothing to focus leaves the focus where it was, unless
// it was inside the page control (now hidden): then the tabs take it.
void TRzPageControl::MoveFocusInto(TRzTabSheet* page, HWND focus, bool focusWasInside) {
  if (!HandleAllocated() || GetActiveWindow() != GetAncestor(Handle(), GA_ROOT)) return;
  if (page) {
    const HWND last = page->RememberedFocus();
    if (last && IsWindowVisible(last) && IsWindowEnabled(last)) {
      if (GetFocus() != last) ::SetFocus(last);
      return;
    }
    for (int i = 0; i < page->ControlCount(); ++i) {
      TWinControl* child = page->Controls(i);
      if (child->InheritsFrom(TForm::StaticClass) && child->CanFocus()) {
        static_cast<TForm*>(child)->FocusContent();
        return;
      }
    }
    const HWND first = GetNextDlgTabItem(page->Handle(), nullptr, FALSE);
    if (first && IsChild(page->Handle(), first) && page->CanFocus()) {
      ::SetFocus(first);
      return;
    }
  }
  // (Setting the focus where it is costs a round trip under Wine: the row
  // that has it keeps it.)
  if (focusWasInside && strip_->CanFocus() && !(strip_->HandleAllocated() && focus == strip_->Handle())) {
    strip_->SetFocus();
  }
}

bool TRzPageControl::CloseActivePage() { return active_ && ClosePage(*active_); }

class TRzPageControl::BackgroundCloseQuery {
 public:
  BackgroundCloseQuery(TRzPageControl& control, TRzTabSheet& page)
      : control_(control), watch_(control.Watch()), asked_(control.closing_) {
    control.closing_ = &page;
  }
  BackgroundCloseQuery(const BackgroundCloseQuery&) = delete;
  BackgroundCloseQuery& operator=(const BackgroundCloseQuery&) = delete;
  ~BackgroundCloseQuery() {
    if (!watch_.Alive()) return;
    control_.closing_ = asked_;
    // A handler that waited for the user let the row paint in the meantime.
    control_.strip_->Invalidate();
  }

 private:
  TRzPageControl& control_;
  LifeWatch watch_;
  TRzTabSheet* const asked_;
};

bool TRzPageControl::AskClose(TRzTabSheet& page) {
  bool allowClose = false;
  if (&page == active_) {
    Fire(OnClose, this, allowClose);
  } else {
    const BackgroundCloseQuery asking(*this, page);
    Fire(OnClose, this, allowClose);
  }
  return allowClose;
}

bool TRzPageControl::CanClosePage(TRzTabSheet& page) {
  if (IndexOfPage(&page) < 0) throw forms::EInvalidOperation(L"The page belongs to another control");
  return OnClose && AskClose(page);
}

bool TRzPageControl::ClosePage(TRzTabSheet& page) {
  if (IndexOfPage(&page) < 0) throw forms::EInvalidOperation(L"The page belongs to another control");
  if (!OnClose) return false;
  const forms::LifeWatch watch = Watch();
  const bool allowClose = AskClose(page);
  // The handler may have destroyed this control, or the page (then it went, as asked).
  if (!watch.Alive()) return allowClose;
  if (IndexOfPage(&page) < 0) return true;
  if (!allowClose) return false;
  if (TComponent* owner = page.Owner()) {
    owner->DestroyComponent(page);
  } else {
    page.SetPageControl(nullptr);
  }
  return true;
}

void TRzPageControl::ClosePages(const std::vector<TRzTabSheet*>& pages) {
  // Screen readers hear of them all at once, at the end.
  const StripEvents::Batch settle(strip_->Events());
  // Each page is watched: closing one may take others with it.
  std::vector<Watched<TRzTabSheet>> watched;
  watched.reserve(pages.size());
  for (TRzTabSheet* page : pages) watched.emplace_back(page);
  const LifeWatch watch = Watch();
  const auto close = [this](const Watched<TRzTabSheet>& page) {
    if (TRzTabSheet* still = page.Get(); still && IndexOfPage(still) >= 0) ClosePage(*still);
  };
  // Those in the background first: each goes without a page coming forward.
  // A handler may bring another page forward meanwhile; that one then waits
  // with the rest.
  std::vector<const Watched<TRzTabSheet>*> active;
  for (const Watched<TRzTabSheet>& page : watched) {
    if (!watch.Alive()) return;
    if (page.Get() && page.Get() == active_) {
      active.push_back(&page);
    } else {
      close(page);
    }
  }
  for (const Watched<TRzTabSheet>* page : active) {
    if (!watch.Alive()) return;
    close(*page);
  }
}

bool TRzPageControl::DialogKey(const KeyPress& key) { return strip_->PressKey(key, KeyScope::Window); }

// The row comes first, above the page, and takes the focus on its active
// tab; a page holding nothing to focus is passed over.
void TRzPageControl::AddFocusRegions(std::vector<TWinControl*>& regions) {
  strip_->AddFocusRegions(regions);
  if (active_) active_->AddFocusRegions(regions);
}

// --- settings --------------------------------------------------------------------------

void TRzPageControl::SetShowCloseButton(bool value) {
  showCloseButton_ = value;
  strip_->Relayout();
}

void TRzPageControl::SetShowCloseButtonOnActiveTab(bool value) {
  showCloseButtonOnActiveTab_ = value;
  strip_->Relayout();
}

void TRzPageControl::SetBoldCurrentTab(bool value) {
  boldCurrentTab_ = value;
  strip_->Relayout();
}

void TRzPageControl::SetTextColors(const TTabTextColors& colors) {
  textColors_ = colors;
  strip_->Relayout();
}

void TRzPageControl::SetUseColoredTabs(bool value) {
  useColoredTabs_ = value;
  strip_->Relayout();
}

void TRzPageControl::SetShowFocusRect(bool value) {
  showFocusRect_ = value;
  strip_->Relayout();
}

void TRzPageControl::SetFixedDimension(int height) {
  fixedDimension_ = std::max(1, height);
  Realign();
}

void TRzPageControl::FontChanged() {
  TWinControl::FontChanged();
  strip_->Relayout();
}

void TRzPageControl::ScaleForDpi(int newDpi) {
  fixedDimension_ = ScaleBetween(fixedDimension_, Dpi(), newDpi);
  TWinControl::ScaleForDpi(newDpi);
}

void TRzPageControl::Loaded() {
  TWinControl::Loaded();
  if (!active_ && !pages_.empty()) SetActivePageIndex(0);
}

void TRzPageControl::WndProc(Message& message) {
  if (message.msg == WM_PAINT) {
    WmPaint();
    return;
  }
  TWinControl::WndProc(message);
}

// The frame around the page area; the strip and the pages paint themselves.
void TRzPageControl::WmPaint() {
  PaintScope paint(Handle());
  const RECT area = PageArea();
  RECT frame{area.left - 1, area.top - 1, area.right + 1, area.bottom + 1};
  FrameRect(paint.Dc(), &frame, GetSysColorBrush(COLOR_BTNSHADOW));
}

}  // namespace tabs
