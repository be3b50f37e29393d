// Showing a form modally: a nested message loop that keeps the rest of the
// application disabled until the form has a modal result.

#include <new>
#include <vector>

#include "Application.h"
#include "Exceptions.h"
#include "Form.h"
#include "ScopeExit.h"

namespace forms {
namespace {

// Disables the thread's other visible top-level windows for its lifetime.
class DisabledWindows {
 public:
  explicit DisabledWindows(HWND except) : except_(except) {
    EnumThreadWindows(GetCurrentThreadId(), &DisabledWindows::Visit, reinterpret_cast<LPARAM>(this));
    if (outOfMemory_) {
      Restore();
      throw std::bad_alloc();
    }
  }
  DisabledWindows(const DisabledWindows&) = delete;
  DisabledWindows& operator=(const DisabledWindows&) = delete;
  ~DisabledWindows() { Restore(); }

  // Enables them again, in the reverse order.
  void Restore() noexcept {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
      if (IsWindow(*it)) EnableWindow(*it, TRUE);
    }
    windows_.clear();
  }

 private:
  // Called by the system: no exception may leave it. A window is listed
  // before it is disabled, so that every disabled one is enabled again.
  static BOOL CALLBACK Visit(HWND window, LPARAM self) noexcept {
    auto* disabled = reinterpret_cast<DisabledWindows*>(self);
    if (window != disabled->except_ && IsWindowVisible(window) && IsWindowEnabled(window)) {
      try {
        disabled->windows_.push_back(window);
      } catch (const std::bad_alloc&) {
        // The list cannot grow: the walk stops here, and the constructor
        // reports it once the system's code is left behind.
        disabled->outOfMemory_ = true;
        return FALSE;
      }
      EnableWindow(window, FALSE);
    }
    return TRUE;
  }

  HWND except_;
  bool outOfMemory_ = false;
  std::vector<HWND> windows_;
};

}  // namespace

TModalResult TForm::ShowModal() {
  // A form already torn down has nothing to show: it counts as closed.
  if (Destroying()) return mrCancel;
  if (TopLevel()) HandleNeeded();
  if (!HandleAllocated() || !TopLevel() || modal_ || Visible() || !IsWindowEnabled(Handle())) {
    throw EInvalidOperation(L"Cannot make a visible window modal");
  }
  const HWND self = Handle();
  const HWND focus = GetFocus();
  // On screen the dialog belongs to the window that opened it.
  if (const HWND opener = GetActiveWindow(); opener && opener != self) {
    SetWindowLongPtrW(self, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(GetAncestor(opener, GA_ROOT)));
  }

  const LifeWatch watch = Watch();
  TModalResult result = mrCancel;
  {
    // May fail (no memory to list the windows): the form is not modal yet.
    DisabledWindows disabled(self);
    modal_ = true;
    modalResult_ = mrNone;
    // However the loop ends, the others are enabled before the form hides,
    // so that activation goes back to the opener.
    const ScopeExit end([&] {
      disabled.Restore();
      if (watch.Alive()) {
        modal_ = false;
        if (IsWindow(self)) Hide();
      }
    });
    Show();
    while (true) {
      // A handler may have destroyed the form while the loop ran.
      if (!watch.Alive() || !IsWindow(self)) break;
      if (modalResult_ != mrNone) {
        result = modalResult_;
        break;
      }
      MSG msg;
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == 0) {
        // The application is ending: end the dialog and let the outer loop see the quit too.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (got == -1) break;
      Application->ProcessMessage(msg);
    }
  }
  if (focus && IsWindow(focus)) ::SetFocus(focus);
  if (watch.Alive()) modalResult_ = result;
  return result;
}

}  // namespace forms
