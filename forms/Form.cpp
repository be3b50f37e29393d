#include "Form.h"

#include "Application.h"
#include "Dpi.h"
#include "Exceptions.h"
#include "LayoutLoader.h"
#include "Properties.h"
#include "Screen.h"

namespace forms {

void TForm::DescribeProperties(PropertyTable& t) {
  t.Add<TForm>(L"Position", [](TForm& f, const LayoutValue& v) {
    f.SetPosition(ReadEnum<TPosition>(v, {{L"poDesigned", TPosition::poDesigned},
                                          {L"poDefaultPosOnly", TPosition::poDefaultPosOnly},
                                          {L"poScreenCenter", TPosition::poScreenCenter},
                                          {L"poMainFormCenter", TPosition::poMainFormCenter}}));
  });
  t.Add<TForm>(L"WindowState", [](TForm& f, const LayoutValue& v) {
    f.SetWindowState(ReadEnum<TWindowState>(v, {{L"wsNormal", TWindowState::wsNormal},
                                                {L"wsMinimized", TWindowState::wsMinimized},
                                                {L"wsMaximized", TWindowState::wsMaximized}}));
  });
  t.Add<TForm>(L"OnShow", [](TForm& f, const LayoutValue& v, LoadContext& context) {
    f.OnShow = context.Handler<TNotifyEvent>(v);
  });
}

const ClassInfo TForm::StaticClass{L"TForm", &TWinControl::StaticClass, &ClassInfo::ConstructWith<TForm>,
                                   &TForm::DescribeProperties};

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  SetVisibleField(false);
  SetParentFont(false);
  Screen->AddForm(this);
}

TForm::TForm(TComponent* owner, NoLayout) : TForm(owner) { loadLayout_ = false; }

TForm::~TForm() = default;

const PublishedTable& TForm::Published() const {
  static const PublishedTable none;
  return none;
}

void TForm::AfterConstruction() {
  SetBounds(0, 0, ScaleFromDesign(320), ScaleFromDesign(240));
  if (loadLayout_) LoadFormLayout(*this);
}

void TForm::CreateParams(WindowParams& params) {
  TWinControl::CreateParams(params);
  params.className = L"forms.Form";
  params.exStyle |= WS_EX_CONTROLPARENT;
  if (!TopLevel()) return;
  params.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  params.exStyle = WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE;
  if (position_ != TPosition::poDesigned) {
    // The system chooses; centring, where asked for, happens when it shows.
    params.x = CW_USEDEFAULT;
    params.y = CW_USEDEFAULT;
  }
  // Secondary windows belong to the main window on screen: they stay above
  // it and have no taskbar button of their own.
  const TForm* main = Application->MainForm();
  if (main && main != this && main->HandleAllocated() && Application->MainFormOnTaskBar()) {
    params.parent = main->Handle();
  } else {
    params.exStyle |= WS_EX_APPWINDOW;
  }
}

void TForm::HandleCreated() {
  borderStyle_ = TopLevel() ? TBorderStyle::bsSizeable : TBorderStyle::bsNone;
  clientSize_ = {-1, -1};
  if (!TopLevel()) return;
  // The monitor the window landed on may have another density than the system's.
  if (const int dpi = WindowDpi(Handle()); dpi != Dpi()) ScaleForDpi(dpi);
  LoadIcons();
}

SIZE TForm::FrameSize() const {
  if (!TopLevel()) return {0, 0};
  const RECT frame = AdjustedWindowRect({0, 0, 0, 0}, WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, Dpi());
  return {frame.right - frame.left, frame.bottom - frame.top};
}

int TForm::ClientWidth() const {
  if (HandleAllocated()) return TWinControl::ClientWidth();
  return clientSize_.cx >= 0 ? clientSize_.cx : std::max(0, Width() - static_cast<int>(FrameSize().cx));
}

int TForm::ClientHeight() const {
  if (HandleAllocated()) return TWinControl::ClientHeight();
  return clientSize_.cy >= 0 ? clientSize_.cy : std::max(0, Height() - static_cast<int>(FrameSize().cy));
}

void TForm::SetClientWidth(int width) {
  if (HandleAllocated()) {
    TWinControl::SetClientWidth(width);
    return;
  }
  clientSize_.cx = width;
  SetWidth(width + FrameSize().cx);
}

void TForm::SetClientHeight(int height) {
  if (HandleAllocated()) {
    TWinControl::SetClientHeight(height);
    return;
  }
  clientSize_.cy = height;
  SetHeight(height + FrameSize().cy);
}

void TForm::LoadIcons() {
  if (!HandleAllocated() || !TopLevel()) return;
  const HINSTANCE module = GetModuleHandleW(nullptr);
  const auto load = [&](int cxMetric, int cyMetric) {
    return IconHandle(
        static_cast<HICON>(LoadImageW(module, L"MAINICON", IMAGE_ICON, SystemMetricForDpi(cxMetric, Dpi()),
                                      SystemMetricForDpi(cyMetric, Dpi()), LR_DEFAULTCOLOR)));
  };
  IconHandle big = load(SM_CXICON, SM_CYICON);
  IconHandle little = load(SM_CXSMICON, SM_CYSMICON);
  if (big.Get()) SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.Get()));
  if (little.Get()) SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(little.Get()));
  // The window no longer uses the old icons once the new ones are set.
  bigIcon_ = std::move(big);
  smallIcon_ = std::move(little);
}

// --- showing ----------------------------------------------------------------------

void TForm::SetVisible(bool visible) {
  if (!TopLevel()) {
    const bool showing = visible && !Visible();
    if (showing && OnShow) {
      const LifeWatch watch = Watch();
      Fire(OnShow, this);
      if (!watch.Alive()) return;
    }
    TWinControl::SetVisible(visible);
    return;
  }
  if (!visible && !HandleAllocated()) {
    SetVisibleField(false);
    return;
  }
  HandleNeeded();
  if (visible == (IsWindowVisible(Handle()) != FALSE)) {
    SetVisibleField(visible);
    return;
  }
  if (visible) {
    if (OnShow) {
      const LifeWatch watch = Watch();
      Fire(OnShow, this);
      if (!watch.Alive()) return;
    }
    PlaceForShow();
    SetVisibleField(true);
    int command = SW_SHOWNORMAL;
    if (windowState_ == TWindowState::wsMaximized) command = SW_SHOWMAXIMIZED;
    if (windowState_ == TWindowState::wsMinimized) command = SW_SHOWMINIMIZED;
    ShowWindow(Handle(), command);
  } else {
    SetVisibleField(false);
    ShowWindow(Handle(), SW_HIDE);
  }
}

void TForm::Show() {
  SetVisible(true);
  if (!HandleAllocated()) return;
  BringToFront();
  if (TopLevel()) {
    SetForegroundWindow(Handle());
  } else if (CanFocus() && GetActiveWindow() == GetAncestor(Handle(), GA_ROOT)) {
    FocusContent();
  }
}

void TForm::PlaceForShow() {
  if (placed_) return;
  placed_ = true;
  const TForm* main = Application->MainForm();
  RECT around{};
  if (position_ == TPosition::poMainFormCenter && main && main != this && main->HandleAllocated() &&
      IsWindowVisible(main->Handle()) && !IsIconic(main->Handle())) {
    GetWindowRect(main->Handle(), &around);
  } else if (position_ == TPosition::poMainFormCenter || position_ == TPosition::poScreenCenter) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(
        MonitorFromWindow(main && main->HandleAllocated() ? main->Handle() : Handle(), MONITOR_DEFAULTTOPRIMARY),
        &info);
    around = info.rcWork;
  } else {
    return;
  }
  int left = around.left + (around.right - around.left - Width()) / 2;
  int top = around.top + (around.bottom - around.top - Height()) / 2;
  // Keep the title bar on the screen.
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(MonitorFromRect(&around, MONITOR_DEFAULTTONEAREST), &info)) {
    left = std::max<int>(info.rcWork.left, std::min<int>(left, info.rcWork.right - Width()));
    top = std::max<int>(info.rcWork.top, std::min<int>(top, info.rcWork.bottom - Height()));
  }
  SetBounds(left, top, Width(), Height());
}

void TForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  if (Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  Hide();
}

void TForm::SetWindowState(TWindowState state) {
  windowState_ = state;
  if (!HandleAllocated()) return;
  if (TopLevel()) {
    if (IsWindowVisible(Handle())) {
      ShowWindow(Handle(), state == TWindowState::wsMaximized   ? SW_MAXIMIZE
                           : state == TWindowState::wsMinimized ? SW_MINIMIZE
                                                                : SW_RESTORE);
    }
  } else if (state == TWindowState::wsMaximized) {
    SetBounds(0, 0, Parent()->ClientWidth(), Parent()->ClientHeight());
  }
}

// --- focus ----------------------------------------------------------------------------

void TForm::SetFocus() {
  if (!HandleAllocated() || !Visible() || !IsWindowEnabled(Handle())) {
    throw EInvalidOperation(L"Cannot focus a disabled or invisible window");
  }
  if (TopLevel()) SetActiveWindow(Handle());
  FocusContent();
}

void TForm::FocusContent() {
  if (!HandleAllocated()) return;
  const HWND self = Handle();
  HWND target = nullptr;
  if (TWinControl* active = ActiveControl(); active && active->HandleAllocated() && active->CanFocus()) {
    target = active->Handle();
  }
  if (!target) target = GetNextDlgTabItem(self, nullptr, FALSE);
  if (!target || !IsChild(self, target)) target = self;
  if (GetFocus() != target) ::SetFocus(target);
}

void TForm::DescendantFocused(TWinControl& control) noexcept {
  // The nearest form keeps it, and the news goes no further: a form further
  // out hears of a docked form only when the docked form's own window takes
  // the focus.
  activeControl_ = Watched<TWinControl>(&control);
}

TForm* ParentForm(const TWinControl& control) noexcept {
  for (const TWinControl* c = &control; c; c = c->Parent()) {
    if (c->InheritsFrom(TForm::StaticClass)) return const_cast<TForm*>(static_cast<const TForm*>(c));
  }
  return nullptr;
}

bool TForm::DialogKey(const KeyPress& key) {
  // Tab and Shift+Tab move through the whole window, docked forms included.
  if (!TopLevel() || key.key != VK_TAB || key.ctrl || key.alt) return false;
  const HWND focus = GetFocus();
  if (focus && (SendMessageW(focus, WM_GETDLGCODE, VK_TAB, 0) & DLGC_WANTTAB)) return false;
  const HWND next = GetNextDlgTabItem(Handle(), focus && IsChild(Handle(), focus) ? focus : nullptr, key.shift);
  if (!next) return true;
  ::SetFocus(next);
  if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(next, EM_SETSEL, 0, -1);
  return true;
}

// --- density --------------------------------------------------------------------------

void TForm::ScaleForDpi(int newDpi) {
  if (!TopLevel() || newDpi == Dpi() || newDpi <= 0) {
    TWinControl::ScaleForDpi(newDpi);
    return;
  }
  const int oldDpi = Dpi();
  const int clientWidth = ClientWidth();
  const int clientHeight = ClientHeight();
  TWinControl::ScaleForDpi(newDpi);
  if (HandleAllocated()) {
    SetClientWidth(ScaleBetween(clientWidth, oldDpi, newDpi));
    SetClientHeight(ScaleBetween(clientHeight, oldDpi, newDpi));
  }
}

// --- messages -------------------------------------------------------------------------

void TForm::WndProc(Message& message) {
  switch (message.msg) {
    case WM_CLOSE: Close(); return;
    case WM_ACTIVATE:
      if (OnActivate(LOWORD(message.wParam) != WA_INACTIVE, HIWORD(message.wParam) != 0)) return;
      break;
    case WM_QUERYENDSESSION:
      // Nothing is ever unsaved: the session may end.
      message.result = TRUE;
      return;
    case WM_ENDSESSION:
      if (message.wParam && Application->MainForm() == this) Application->Terminate();
      return;
    case WM_DPICHANGED:
      if (OnDpiChanged(HIWORD(message.wParam), *reinterpret_cast<const RECT*>(message.lParam))) return;
      break;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED: OnSystemSettingsChange(message); break;
    default: break;
  }
  TWinControl::WndProc(message);
}

bool TForm::OnActivate(bool active, bool minimized) {
  if (!TopLevel()) return false;
  if (!active) {
    const HWND focus = GetFocus();
    if (focus && IsChild(Handle(), focus)) savedFocus_ = focus;
    return false;
  }
  if (minimized) return false;
  // Give the focus back to the control that had it, as dialogs do.
  if (savedFocus_ && IsWindow(savedFocus_) && IsChild(Handle(), savedFocus_) && IsWindowVisible(savedFocus_) &&
      IsWindowEnabled(savedFocus_)) {
    ::SetFocus(savedFocus_);
  } else {
    FocusContent();
  }
  return true;
}

bool TForm::OnDpiChanged(int dpi, const RECT& suggested) {
  if (!TopLevel()) return false;
  ScaleForDpi(dpi);
  SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  LoadIcons();
  return true;
}

// Windows tells only top-level windows that the colours or settings
// changed, so the form tells everything inside it: the standard controls
// hear the colour change (as the common controls ask their parents to do),
// every control makes again what it made from the old settings, and all of
// it is painted anew. Without this, a running program would keep the colours
// it started with.
void TForm::OnSystemSettingsChange(const Message& message) {
  if (!TopLevel() || !HandleAllocated()) return;
  if (message.msg == WM_SYSCOLORCHANGE) {
    EnumChildWindows(
        Handle(),
        [](HWND child, LPARAM) -> BOOL {
          SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
          return TRUE;
        },
        0);
  }
  SystemSettingsChanged();
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// --- ownership ------------------------------------------------------------------------

void TForm::Notification(TComponent& component) noexcept {
  for (const auto& field : Published().fields) {
    if (field.read(*this) == &component) field.assign(*this, nullptr);
  }
}

void TForm::Teardown() noexcept {
  Screen->RemoveForm(this);
  Application->FormDestroyed(this);
}

}  // namespace forms
