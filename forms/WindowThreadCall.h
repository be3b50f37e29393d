#pragma once
// Calls that arrive on another thread run on the window's own thread.
//
// A screen reader's requests may reach the objects the program hands it on
// any thread (UI Automation calls a provider from threads of its own), while
// everything about a window and its control belongs to the thread that made
// the window. CallOnWindowThread runs a task there: at once when the caller
// is that thread, otherwise through a message sent to the window, which the
// library's window procedure answers. The task then runs as every message
// handler does, inside a HandlerScope and with the control's state as its
// own thread sees it.

#include <windows.h>

#include <type_traits>
#include <utility>

namespace forms {

// The message that carries such a call; lParam names a call waiting in this
// process (a value that names none, as another process might send, is
// ignored and answered with 0). See RegisteredMessage.h.
bool IsWindowThreadCall(UINT message) noexcept;

enum class WindowThreadOutcome {
  Ran,       // the task ran, on the window's thread
  Gone,      // no such window, or not one of this library's: nothing ran
  TimedOut,  // the window's thread did not take the call in time: nothing ran
};

namespace detail {

struct WindowThreadTask {
  void (*run)(void* context) noexcept;
  void* context;
};

WindowThreadOutcome CallOnWindowThread(HWND window, const WindowThreadTask& task, DWORD timeoutMilliseconds) noexcept;

}  // namespace detail

// How long a call waits for the window's thread to take it: a thread that
// has not taken it by then is stuck (or waits on the caller itself), and the
// caller hears that it timed out rather than wait for ever.
DWORD WindowThreadWait() noexcept;
// For tests: while one lives, calls wait this long instead.
class WindowThreadWaitOverride {
 public:
  explicit WindowThreadWaitOverride(DWORD milliseconds) noexcept;
  WindowThreadWaitOverride(const WindowThreadWaitOverride&) = delete;
  WindowThreadWaitOverride& operator=(const WindowThreadWaitOverride&) = delete;
  ~WindowThreadWaitOverride();

 private:
  DWORD previous_;
};

// Runs `task` (a callable taking nothing; it must not throw) on the thread
// of `window`, waiting at most `timeoutMilliseconds` for that thread to take
// it. A task that has started always runs to its end before this returns.
template <class Task>
WindowThreadOutcome CallOnWindowThread(HWND window, Task&& task,
                                       DWORD timeoutMilliseconds = WindowThreadWait()) noexcept {
  static_assert(std::is_nothrow_invocable_v<Task&>, "the task runs inside a window procedure: it must not throw");
  using Callable = std::remove_reference_t<Task>;
  const detail::WindowThreadTask erased{[](void* context) noexcept { (*static_cast<Callable*>(context))(); },
                                        const_cast<void*>(static_cast<const void*>(&task))};
  return detail::CallOnWindowThread(window, erased, timeoutMilliseconds);
}

// The window procedure's part: runs the call that lParam names, if it is
// waiting in this process; the answer to the message (1 when it ran).
LRESULT RunWindowThreadCall(LPARAM call) noexcept;

}  // namespace forms
