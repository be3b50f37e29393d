// A form as a top-level window: its frame and client size, its icons, where
// it first shows, how it shows and hides, activation, and a change of
// density or of the system's settings. A form docked in another control has
// none of these (FormDocking.cpp).

#include "Application.h"
#include "Dpi.h"
#include "Form.h"

namespace forms {
namespace {

BOOL CALLBACK TellColorsChanged(HWND child, LPARAM) {
  SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
  return TRUE;
}

}  // namespace

SIZE TForm::FrameSize() const {
  if (!TopLevel()) return {0, 0};
  const FormFrame styles = FrameOf(TFormRole::TopLevel);
  const RECT frame = AdjustedWindowRect({0, 0, 0, 0}, styles.style, styles.exStyle, Dpi());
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
    return IconHandle(static_cast<HICON>(LoadImageW(module, kIcon, IMAGE_ICON, SystemMetricForDpi(cxMetric, Dpi()),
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

// Shows or hides the window itself, in its window state; the first time it
// shows, it goes where its Position says.
void TForm::ShowTopLevel(bool visible) {
  if (visible == (IsWindowVisible(Handle()) != FALSE)) {
    SetVisibleField(visible);
    return;
  }
  if (!visible) {
    SetVisibleField(false);
    ShowWindow(Handle(), SW_HIDE);
    return;
  }
  const bool first = !placed_;
  PlaceForShow();
  SetVisibleField(true);
  // As the system's dialogs start: focus rectangles and access keys hidden
  // until the keyboard is used (TApplication shows them then), unless the
  // user asked Windows to show them always.
  if (first) ChangeUiState(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL);
  int command = SW_SHOWNORMAL;
  if (windowState_ == TWindowState::wsMaximized) command = SW_SHOWMAXIMIZED;
  if (windowState_ == TWindowState::wsMinimized) command = SW_SHOWMINIMIZED;
  ShowWindow(Handle(), command);
  // Painted as it appears, children and all, rather than one window for each
  // turn of the message loop.
  UpdateWindow(Handle());
}

WORD TForm::UiState() const noexcept {
  const TWinControl* top = this;
  while (top->Parent()) top = top->Parent();
  return top == this || !top->InheritsFrom(TForm::StaticClass) ? uiState_ : static_cast<const TForm*>(top)->uiState_;
}

namespace {

BOOL CALLBACK TellUiState(HWND window, LPARAM state) {
  SendMessageW(window, WM_UPDATEUISTATE, static_cast<WPARAM>(state), 0);
  return TRUE;
}

}  // namespace

void TForm::ChangeUiState(WORD action, WORD flags) {
  if (!TopLevel()) {
    if (TForm* top = ParentForm(*Parent())) top->ChangeUiState(action, flags);
    return;
  }
  flags &= UISF_HIDEFOCUS | UISF_HIDEACCEL;
  if (action == UIS_INITIALIZE) {
    BOOL alwaysShown = FALSE;
    SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &alwaysShown, 0);
    action = alwaysShown ? UIS_CLEAR : UIS_SET;
  }
  const WORD state = action == UIS_SET ? (uiState_ | flags) : (uiState_ & ~flags);
  if (state == uiState_ || !HandleAllocated()) return;
  uiState_ = state;
  // Every window inside, whatever its kind, keeps or follows its own copy.
  const auto change = static_cast<LPARAM>(MAKEWPARAM(action, flags));
  EnumChildWindows(Handle(), TellUiState, change);
  InvalidateRect(Handle(), nullptr, FALSE);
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

bool TForm::WmActivate(bool active, bool minimized) {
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

bool TForm::WmDpiChanged(int dpi, const RECT& suggested) {
  if (!TopLevel()) return false;
  ScaleForDpi(dpi);
  SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  LoadIcons();
  return true;
}

// Windows tells only top-level windows that the settings or the theme
// changed, so the form tells everything inside it: every control makes again
// what it made from the old settings, and all of it is painted anew. Without
// this, a running program would keep the colours it started with.
void TForm::WmSettingChange() {
  if (!TopLevel() || !HandleAllocated()) return;
  SystemSettingsChanged();
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// New colours are a change of settings that the standard controls inside
// hear of first, as the common controls ask their parents to tell them.
void TForm::WmSysColorChange() {
  if (!TopLevel() || !HandleAllocated()) return;
  EnumChildWindows(Handle(), &TellColorsChanged, 0);
  WmSettingChange();
}

}  // namespace forms
