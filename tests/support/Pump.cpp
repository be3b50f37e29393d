#include "Pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "forms/Application.h"
#include "forms/Screen.h"

namespace testing_support {

// The application's own loop step, so that tests see messages handled just
// as the program handles them. It leaves a quit in the queue: a test that
// ends the application reads the quit itself.
void Pump() { forms::Application->ProcessMessages(); }

bool PumpUntil(const std::function<bool()>& done, int timeoutMilliseconds) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeoutMilliseconds);
  while (true) {
    Pump();
    if (done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return done();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 10)), QS_ALLINPUT);
  }
}

void PumpFor(int milliseconds) {
  PumpUntil([] { return false; }, milliseconds);
}

// --- timers --------------------------------------------------------------------------

namespace {

// The helpers' timers tick in a window procedure of their own, never in a
// timer callback: Windows (and Wine) call a timer callback inside an
// exception handler that swallows everything, so a scheduled test action
// that crashed there would end quietly and the test would pass. From a
// window procedure a crash reaches the test executable's crash report.
enum TimerId : UINT_PTR { kActionsTimer = 1, kBoxesTimer = 2 };

void Tick();
void WatchBoxes();

LRESULT CALLBACK TimerProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kActionsTimer) {
    Tick();
    return 0;
  }
  if (msg == WM_TIMER && wParam == kBoxesTimer) {
    WatchBoxes();
    return 0;
  }
  return DefWindowProcW(window, msg, wParam, lParam);
}

// A message-only window of the test thread, made on first use.
HWND TimerWindow() {
  static const HWND window = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = TimerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"testing_support.Timers";
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  }();
  return window;
}

}  // namespace

// --- actions run from inside nested loops ---------------------------------------------

namespace {

struct Pending {
  std::function<bool()> ready;
  std::function<void()> action;
  ULONGLONG deadline;
};

std::vector<std::shared_ptr<Pending>>& PendingList() {
  static std::vector<std::shared_ptr<Pending>> list;
  return list;
}

bool ticking = false;

void Tick() {
  auto& list = PendingList();
  for (size_t i = 0; i < list.size();) {
    std::shared_ptr<Pending> item = list[i];
    bool ready = false;
    try {
      ready = item->ready();
    } catch (...) {
      ready = false;
    }
    if (!ready && GetTickCount64() < item->deadline) {
      ++i;
      continue;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    if (!ready) {
      ADD_FAILURE() << "a scheduled test action never became ready";
      continue;
    }
    // The action may run a loop of its own, in which this timer fires again.
    try {
      item->action();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "a scheduled test action threw: " << e.what();
    }
    i = 0;
  }
  if (list.empty() && ticking) {
    KillTimer(TimerWindow(), kActionsTimer);
    ticking = false;
  }
}

}  // namespace

void WhenReady(std::function<bool()> ready, std::function<void()> action, int timeoutMilliseconds) {
  PendingList().push_back(std::make_shared<Pending>(
      Pending{std::move(ready), std::move(action), GetTickCount64() + static_cast<ULONGLONG>(timeoutMilliseconds)}));
  if (!ticking) ticking = SetTimer(TimerWindow(), kActionsTimer, 10, nullptr) != 0;
}

bool NothingPending() { return PendingList().empty(); }

void CancelPending() {
  PendingList().clear();
  if (ticking) {
    KillTimer(TimerWindow(), kActionsTimer);
    ticking = false;
  }
}

forms::TForm* ModalForm() {
  for (int i = 0; i < forms::Screen->CustomFormCount(); ++i) {
    forms::TForm* form = forms::Screen->CustomForms(i);
    if (form->Modal() && form->HandleAllocated() && IsWindowVisible(form->Handle())) return form;
  }
  return nullptr;
}

HWND MenuOnScreen() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM out) -> BOOL {
        wchar_t name[16] = L"";
        GetClassNameW(window, name, 16);
        // The system's class of popup menus.
        if (std::wstring(name) == L"#32768" && IsWindowVisible(window)) {
          *reinterpret_cast<HWND*>(out) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// --- input ------------------------------------------------------------------------------

namespace {

// Real input reaches only windows that are shown and enabled, with every parent.
bool TakesInput(HWND window) {
  if (!IsWindow(window) || !IsWindowVisible(window)) return false;
  for (HWND w = window; w; w = GetParent(w)) {
    if (!IsWindowEnabled(w)) return false;
    if (!(GetWindowLongW(w, GWL_STYLE) & WS_CHILD)) break;
  }
  return true;
}

void Fail(const std::source_location& at, const std::string& what) {
  ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << what;
}

// Input that cannot arrive fails the test at the caller's line. A modal form
// waiting for that input would wait for ever: it ends, so the test ends too.
void InputFailure(const std::source_location& at, const std::string& what) {
  Fail(at, what);
  if (forms::TForm* modal = ModalForm()) modal->SetModalResult(forms::mrCancel);
}

}  // namespace

void Click(HWND window, std::source_location at) {
  if (!TakesInput(window)) return InputFailure(at, "the click cannot arrive: the window is hidden or disabled");
  RECT rect;
  GetClientRect(window, &rect);
  const POINT point = Centre(rect);
  const LPARAM centre = MAKELPARAM(point.x, point.y);
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, centre);
  if (IsWindow(window)) SendMessageW(window, WM_LBUTTONUP, 0, centre);
  Pump();
}

void Click(const forms::TWinControl& control, std::source_location at) {
  if (!control.HandleAllocated()) return InputFailure(at, "the click cannot arrive: the control has no window");
  Click(control.Handle(), at);
}

void Press(const forms::TWinControl& control, POINT down, POINT up, MouseButton button, std::source_location at) {
  const HWND window = control.HandleAllocated() ? control.Handle() : nullptr;
  if (!window || !TakesInput(window)) {
    return InputFailure(at, "the press cannot arrive: the control is hidden, disabled or has no window");
  }
  const bool middle = button == MouseButton::Middle;
  const UINT downMessage = middle ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
  const UINT upMessage = middle ? WM_MBUTTONUP : WM_LBUTTONUP;
  const WPARAM held = middle ? MK_MBUTTON : MK_LBUTTON;
  // Any of these messages may close what holds the window, so each later one
  // goes only to a window that still exists.
  SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(down.x, down.y));
  SendMessageW(window, downMessage, held, MAKELPARAM(down.x, down.y));
  if (IsWindow(window)) SendMessageW(window, WM_MOUSEMOVE, held, MAKELPARAM(up.x, up.y));
  if (IsWindow(window)) SendMessageW(window, upMessage, 0, MAKELPARAM(up.x, up.y));
  Pump();
}

void ClickAt(const forms::TWinControl& control, POINT point, std::source_location at) {
  Press(control, point, point, MouseButton::Left, at);
}

void ClickRefused(const forms::TWinControl& control, std::source_location at) {
  if (control.HandleAllocated() && TakesInput(control.Handle())) {
    Fail(at, "the window takes the click: it and its parents are shown and enabled");
  }
}

void ClickCloseBox(const forms::TForm& form, std::source_location at) {
  if (!form.HandleAllocated() || !TakesInput(form.Handle())) {
    return InputFailure(at, "the close box cannot be clicked: the form is hidden or disabled");
  }
  SendMessageW(form.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
}

void PressKey(UINT key, bool ctrl, bool shift, std::source_location at) {
  const HWND target = GetFocus();
  if (!target) return InputFailure(at, "the key goes nowhere: nothing has the focus");
  PostKey(target, key, ctrl, shift);
}

void PostKey(HWND target, UINT key, bool ctrl, bool shift) {
  BYTE state[256];
  GetKeyboardState(state);
  BYTE saved[256];
  std::copy(std::begin(state), std::end(state), std::begin(saved));
  state[VK_CONTROL] = ctrl ? 0x80 : 0;
  state[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(state);
  PostMessageW(target, WM_KEYDOWN, key, 1);
  PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
  Pump();
  SetKeyboardState(saved);
}

void TypeText(const std::wstring& text, std::source_location at) {
  const HWND target = GetFocus();
  if (!target) return InputFailure(at, "the text goes nowhere: nothing has the focus");
  for (wchar_t c : text) SendMessageW(target, WM_CHAR, c, 1);
  Pump();
}

// --- forms as they are created ----------------------------------------------------------

namespace {

std::function<void(forms::TForm&)> prepareForm;
HHOOK creationHook = nullptr;

LRESULT CALLBACK WatchCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && prepareForm) {
    // The form being built is the one on the screen list without a window yet.
    for (int i = 0; i < forms::Screen->CustomFormCount(); ++i) {
      forms::TForm* form = forms::Screen->CustomForms(i);
      if (!form->HandleAllocated()) {
        try {
          prepareForm(*form);
        } catch (...) {
          ADD_FAILURE() << "preparing a new form threw";
        }
        break;
      }
    }
  }
  return CallNextHookEx(creationHook, code, wParam, lParam);
}

}  // namespace

FormCreationHook::FormCreationHook(std::function<void(forms::TForm&)> prepare) {
  prepareForm = std::move(prepare);
  creationHook = SetWindowsHookExW(WH_CBT, WatchCreation, nullptr, GetCurrentThreadId());
}

FormCreationHook::~FormCreationHook() {
  UnhookWindowsHookEx(creationHook);
  creationHook = nullptr;
  prepareForm = nullptr;
}

// --- message boxes ----------------------------------------------------------------------

namespace {

std::unique_ptr<std::vector<MessageBoxSeen>> seen;
std::vector<HWND> answered;

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

BOOL CALLBACK CollectText(HWND child, LPARAM out) {
  wchar_t cls[32];
  GetClassNameW(child, cls, 32);
  if (lstrcmpiW(cls, L"Static") == 0 && !(GetWindowLongW(child, GWL_STYLE) & SS_ICON)) {
    auto* text = reinterpret_cast<std::wstring*>(out);
    const std::wstring piece = TextOf(child);
    if (!piece.empty()) *text += (text->empty() ? L"" : L"\n") + piece;
  }
  return TRUE;
}

BOOL CALLBACK CloseBoxes(HWND window, LPARAM) {
  wchar_t cls[32];
  GetClassNameW(window, cls, 32);
  const bool alreadyAnswered = std::find(answered.begin(), answered.end(), window) != answered.end();
  if (lstrcmpW(cls, L"#32770") == 0 && IsWindowVisible(window) && !alreadyAnswered) {
    MessageBoxSeen box{TextOf(window), L""};
    EnumChildWindows(window, CollectText, reinterpret_cast<LPARAM>(&box.text));
    if (seen) seen->push_back(box);
    answered.push_back(window);
    PostMessageW(window, WM_COMMAND, IDOK, 0);
  }
  return TRUE;
}

void WatchBoxes() {
  std::erase_if(answered, [](HWND w) { return !IsWindow(w); });
  EnumThreadWindows(GetCurrentThreadId(), CloseBoxes, 0);
}

}  // namespace

MessageBoxWatcher::MessageBoxWatcher() {
  seen = std::make_unique<std::vector<MessageBoxSeen>>();
  answered.clear();
  SetTimer(TimerWindow(), kBoxesTimer, 20, nullptr);
}

MessageBoxWatcher::~MessageBoxWatcher() {
  KillTimer(TimerWindow(), kBoxesTimer);
  seen.reset();
}

const std::vector<MessageBoxSeen>& MessageBoxWatcher::Seen() const { return *seen; }

}  // namespace testing_support
