#include "Form.h"

#include <algorithm>
#include <vector>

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
  static ProcessWide<PublishedTable> none;
  return *none;
}

void TForm::AfterConstruction() {
  SetBounds(0, 0, ScaleFromDesign(320), ScaleFromDesign(240));
  if (loadLayout_) LoadFormLayout(*this);
}

void TForm::CreateParams(WindowParams& params) {
  TWinControl::CreateParams(params);
  params.className = L"forms.Form";
  params.classIcon = kIcon;
  const FormFrame frame = FrameOf(Role());
  if (!TopLevel()) {
    params.style = (params.style & ~frame.clearStyle) | frame.style;
    params.exStyle = (params.exStyle & ~frame.clearExStyle) | frame.exStyle;
    return;
  }
  // A top-level window starts hidden with its frame alone; it shows when asked.
  params.style = frame.style;
  params.exStyle = frame.exStyle;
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
  // The monitor the window landed on may have another density than the
  // system's, whose icons the class has.
  const int dpi = WindowDpi(Handle());
  if (dpi != Dpi()) ScaleForDpi(dpi);
  if (dpi != SystemDpi()) LoadIcons();
}

// --- showing ----------------------------------------------------------------------

// OnShow fires here alone, for a top-level form and a docked one alike, each
// time the form goes from hidden to shown. A top-level form's window is made
// first, so that the handler finds the form as it will be shown.
void TForm::SetVisible(bool visible) {
  if (visible && Destroying()) return;
  if (TopLevel()) {
    if (!visible && !HandleAllocated()) {
      SetVisibleField(false);
      return;
    }
    HandleNeeded();
  }
  const bool shown = TopLevel() ? IsWindowVisible(Handle()) != FALSE : Visible();
  if (visible && !shown && OnShow) {
    const LifeWatch watch = Watch();
    Fire(OnShow, this);
    if (!watch.Alive()) return;
  }
  if (TopLevel()) {
    ShowTopLevel(visible);
  } else {
    TWinControl::SetVisible(visible);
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

void TForm::Close() {
  if (Destroying()) return;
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
  if (Destroying()) return;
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
  // The nearest form keeps it as its active control: a form further out
  // takes a docked form for its active control only when the docked form's
  // own window takes the focus.
  activeControl_ = Watched<TWinControl>(&control);
  // The regions F6 moves between are the whole window's, though, the
  // controls of docked forms among them: the top-level form hears of each.
  TWinControl* top = this;
  while (top->Parent()) top = top->Parent();
  if (top->InheritsFrom(TForm::StaticClass) && !top->Destroying()) {
    auto& window = static_cast<TForm&>(*top);
    window.regions_.Focused(window, control);
  }
}

TForm* ParentForm(const TWinControl& control) noexcept {
  for (const TWinControl* c = &control; c; c = c->Parent()) {
    if (c->InheritsFrom(TForm::StaticClass)) return const_cast<TForm*>(static_cast<const TForm*>(c));
  }
  return nullptr;
}

namespace {

void CollectTabStops(const TWinControl& control, std::vector<TWinControl*>& stops) {
  std::vector<TWinControl*> shown;
  for (int i = 0; i < control.ControlCount(); ++i) {
    TWinControl* child = control.Controls(i);
    if (child->Visible() && child->Enabled() && child->HandleAllocated()) shown.push_back(child);
  }
  // -1 (no tab order) sorts last, and the stable sort keeps those as they were.
  std::stable_sort(shown.begin(), shown.end(), [](const TWinControl* a, const TWinControl* b) {
    return static_cast<unsigned>(a->TabOrder()) < static_cast<unsigned>(b->TabOrder());
  });
  for (TWinControl* child : shown) {
    if (child->TabStop()) {
      stops.push_back(child);
    } else {
      CollectTabStops(*child, stops);
    }
  }
}

}  // namespace

std::vector<TWinControl*> TabStopsIn(const TWinControl& control) {
  std::vector<TWinControl*> stops;
  CollectTabStops(control, stops);
  return stops;
}

bool TForm::DialogKey(const KeyPress& key) {
  if (!TopLevel() || key.ctrl || key.alt) return false;
  // F6 and Shift+F6 move between the window's regions.
  if (key.key == VK_F6) return regions_.MoveOn(*this, key.shift);
  // Tab and Shift+Tab move through the whole window, docked forms included.
  if (key.key != VK_TAB) return false;
  const HWND focus = GetFocus();
  if (focus && (SendMessageW(focus, WM_GETDLGCODE, VK_TAB, 0) & DLGC_WANTTAB)) return false;
  const std::vector<TWinControl*> stops = TabStopsIn(*this);
  if (stops.empty()) return true;
  const auto at =
      std::find_if(stops.begin(), stops.end(), [focus](const TWinControl* stop) { return stop->Handle() == focus; });
  const auto count = static_cast<std::ptrdiff_t>(stops.size());
  std::ptrdiff_t next = 0;
  if (at == stops.end()) {
    next = key.shift ? count - 1 : 0;
  } else {
    next = ((at - stops.begin()) + (key.shift ? count - 1 : 1)) % count;
  }
  const HWND window = stops[static_cast<size_t>(next)]->Handle();
  ::SetFocus(window);
  if (SendMessageW(window, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(window, EM_SETSEL, 0, -1);
  return true;
}

// --- messages -------------------------------------------------------------------------

void TForm::WndProc(Message& message) {
  switch (message.msg) {
    case WM_CLOSE: Close(); return;
    case WM_ACTIVATE:
      if (WmActivate(LOWORD(message.wParam) != WA_INACTIVE, HIWORD(message.wParam) != 0)) return;
      break;
    case WM_QUERYENDSESSION:
      // Nothing is ever unsaved: the session may end.
      message.result = TRUE;
      return;
    case WM_ENDSESSION:
      if (message.wParam && Application->MainForm() == this) Application->EndSession();
      return;
    case WM_DPICHANGED:
      if (WmDpiChanged(HIWORD(message.wParam), *reinterpret_cast<const RECT*>(message.lParam))) return;
      break;
    case WM_ENABLE:
      if (TopLevel()) TopLevelEnabledChanged();
      break;
    case WM_SYSCOLORCHANGE: WmSysColorChange(); break;
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED: WmSettingChange(); break;
    // The keyboard's cues are the form's to keep (see UiState).
    case WM_CHANGEUISTATE: ChangeUiState(LOWORD(message.wParam), HIWORD(message.wParam)); return;
    case WM_QUERYUISTATE: message.result = UiState(); return;
    default: break;
  }
  TWinControl::WndProc(message);
}

// --- ownership ------------------------------------------------------------------------

void TForm::Notification(TComponent& component) noexcept {
  for (const auto& field : Published().fields) {
    if (field.read(*this) == &component) field.assign(*this, nullptr);
  }
}

void TForm::Teardown() noexcept {
  OnShow = nullptr;
  Screen->RemoveForm(this);
  Application->FormDestroyed(this);
}

}  // namespace forms
