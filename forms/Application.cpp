#include "Application.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "Exceptions.h"
#include "InputRule.h"
#include "Screen.h"
#include "SystemLibrary.h"

namespace forms {
namespace {

std::wstring ExecutableTitle() {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = 0;
  while (true) {
    length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) break;
    path.resize(path.size() * 2);
  }
  path.resize(length);
  const size_t slash = path.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of(L'.');
  if (dot != std::wstring::npos && dot > 0) name.resize(dot);
  return name;
}

// The wheel turns what is under the pointer, as users expect: Windows hands
// it to the focused window, which may be far from where the user points. A
// window of this application under the pointer takes it instead; if it has
// no use for it, it goes up to the parents as usual. Where the pointer was
// comes from the message's own record of it: Wine puts client coordinates in
// the tilt's lParam, where Windows puts screen coordinates.
void RouteWheelToPointer(MSG& msg) {
  const HWND under = WindowFromPoint(msg.pt);
  if (under && under != msg.hwnd && TWinControl::FromHandle(under) && IsWindowEnabled(under)) msg.hwnd = under;
}

// The keyboard is in use: its window shows focus rectangles from now on (and
// access keys, once Alt is pressed), as the system's dialogs do; only the
// first key of many tells every window.
void ShowKeyboardCues(const MSG& msg) {
  WORD cues = 0;
  switch (msg.wParam) {
    case VK_TAB:
    case VK_F6:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT: cues = UISF_HIDEFOCUS; break;
    case VK_MENU: cues = UISF_HIDEACCEL | UISF_HIDEFOCUS; break;
    default: return;
  }
  TWinControl* root = TWinControl::FromHandle(GetAncestor(msg.hwnd, GA_ROOT));
  if (!root || !root->InheritsFrom(TForm::StaticClass)) return;
  auto& form = static_cast<TForm&>(*root);
  if (form.UiState() & cues) form.ChangeUiState(UIS_CLEAR, cues);
}

// The object of the window a key message is for, or of its nearest ancestor that has one.
TWinControl* ControlFor(HWND window) {
  for (HWND w = window; w; w = GetParent(w)) {
    if (TWinControl* control = TWinControl::FromHandle(w)) return control;
    if (!(GetWindowLongW(w, GWL_STYLE) & WS_CHILD)) break;
  }
  return nullptr;
}

// Offers a key to a control and what is shown inside it, except the
// controls that have been asked already. A hidden control, and all inside
// it (a page in the background, with the window docked in it), acts on no
// key: it is passed over, however much it holds.
bool Broadcast(TWinControl& control, const KeyPress& key, const std::vector<TWinControl*>& asked) {
  if (!control.Visible()) return false;
  if (std::find(asked.begin(), asked.end(), &control) == asked.end() && control.DialogKey(key)) return true;
  for (int i = 0; i < control.ControlCount(); ++i) {
    if (Broadcast(*control.Controls(i), key, asked)) return true;
  }
  return false;
}

}  // namespace

const ClassInfo TApplication::StaticClass{L"TApplication", &TComponent::StaticClass, nullptr, nullptr};

TApplication::TApplication() : TComponent(nullptr), title_(ExecutableTitle()) {}

// The application object is never destroyed (see Globals.cpp); one that a
// test makes for itself ends as Shutdown ends it.
TApplication::~TApplication() { Shutdown(); }

void TApplication::Initialize() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
}

bool TApplication::InitializeCom() noexcept {
  if (comInitialized_) return true;
  using CoInitializeExFn = HRESULT(WINAPI*)(void*, DWORD);
  const auto initialize = SystemFunction<CoInitializeExFn>(L"ole32.dll", "CoInitializeEx");
  comInitialized_ = initialize && SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
  return comInitialized_;
}

void TApplication::Shutdown() noexcept {
  // The forms go while the application is still whole, the last one first.
  DestroyComponents();
  // So do the forms that whoever made them holds (a dialog shown from a
  // handler that is still running): their windows now, their memory when
  // their holders let go of them.
  for (int count = Screen->CustomFormCount(); count > 0; count = std::min(count - 1, Screen->CustomFormCount())) {
    TearDown(*Screen->CustomForms(count - 1));
  }
  FreeReleasedComponents();
  // A quit that ended the loop from inside a modal one, or that came after
  // the main form went, has done its work; left in the queue, it would end
  // the next loop this thread runs at once.
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  if (comInitialized_) {
    // Loaded when COM was initialised, and still there.
    using CoUninitializeFn = void(WINAPI*)();
    if (const auto uninitialize = SystemFunction<CoUninitializeFn>(L"ole32.dll", "CoUninitialize")) uninitialize();
  }
  comInitialized_ = false;
}

void TApplication::EndSession() noexcept {
  Shutdown();
  PostQuitMessage(0);
}

int TApplication::Run() {
  if (mainForm_) mainForm_->Show();
  // Without its main form the application has nothing left to show, however
  // the form went.
  while (mainForm_) {
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(msg.wParam);
    if (got == -1) break;
    ProcessMessage(msg);
  }
  return 0;
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Leave it for the loop that owns the quit.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    ProcessMessage(msg);
  }
  // Also what handlers of messages sent straight to a window destroyed.
  FreeReleasedComponents();
}

void TApplication::ProcessMessage(MSG& msg) {
  if (msg.message == WM_MOUSEWHEEL || msg.message == WM_MOUSEHWHEEL) RouteWheelToPointer(msg);
  {
    const HandlerScope handling;
    bool handled = false;
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      ShowKeyboardCues(msg);
      try {
        handled = HandleKey(msg);
      } catch (...) {
        HandleException(std::current_exception());
        handled = true;
      }
    }
    if (!handled) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // The message is done: what its handlers destroyed can go now, unless
  // this is a modal loop inside another handler.
  FreeReleasedComponents();
}

// Offers a key to the focused control and its parents, then to every control
// shown in its window, before the focused control sees it. A window that
// takes no input (InputRule.h) acts on no key: while a modal dialog runs, a
// key posted to a window behind it goes no further than that window.
bool TApplication::HandleKey(const MSG& msg) {
  TWinControl* target = ControlFor(msg.hwnd);
  if (!target || !TakesInput(msg.hwnd)) return false;
  const KeyPress key = KeyPressOf(static_cast<UINT>(msg.wParam), msg.message == WM_SYSKEYDOWN);
  std::vector<TWinControl*> asked;
  for (TWinControl* c = target; c; c = c->Parent()) {
    if (c->DialogKey(key)) return true;
    asked.push_back(c);
  }
  return Broadcast(*asked.back(), key, asked);
}

void TApplication::HandleException(const std::exception_ptr& error) noexcept {
  try {
    if (OnException) {
      OnException(error);
      return;
    }
    ShowException(ExceptionMessage(error));
  } catch (...) {
    // Reporting an error must not end the program.
  }
}

void TApplication::ShowException(const std::wstring& message) {
  // The box belongs to the active window, so that a modal dialog stays modal
  // after the box closes.
  HWND owner = GetActiveWindow();
  if (!owner && mainForm_ && mainForm_->HandleAllocated() && IsWindowEnabled(mainForm_->Handle())) {
    owner = mainForm_->Handle();
  }
  MessageBoxW(owner, message.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
}

void TApplication::FormDestroyed(TForm* form) noexcept {
  if (form == mainForm_) mainForm_ = nullptr;
  std::erase_if(references_, [form](const FormReference& reference) {
    if (reference.form != form) return false;
    reference.clear();
    return true;
  });
}

}  // namespace forms
