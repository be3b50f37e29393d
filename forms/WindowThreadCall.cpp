#include "WindowThreadCall.h"

#include <atomic>

#include "RegisteredMessage.h"

namespace forms {
namespace {

enum class CallState { Waiting, Running, Done };

struct PendingCall {
  const detail::WindowThreadTask* task;
  std::atomic<CallState> state;
};

// The calls sent to a window's thread and not yet taken. Few at a time (one
// per waiting thread), so a small fixed table: taking a call never
// allocates. A slot holds null when free.
constexpr size_t kMaxPending = 64;
SRWLOCK lock = SRWLOCK_INIT;
PendingCall* pending[kMaxPending] = {};

class Locked {
 public:
  Locked() noexcept { AcquireSRWLockExclusive(&lock); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  ~Locked() { ReleaseSRWLockExclusive(&lock); }
};

bool Register(PendingCall* call) noexcept {
  const Locked locked;
  for (PendingCall*& slot : pending) {
    if (!slot) {
      slot = call;
      return true;
    }
  }
  return false;
}

// Takes the call out of the table; false when it was not there (taken already).
bool Unregister(PendingCall* call) noexcept {
  for (PendingCall*& slot : pending) {
    if (slot == call) {
      slot = nullptr;
      return true;
    }
  }
  return false;
}

RegisteredMessage callMessage(L"forms.WindowThreadCall");

}  // namespace

bool IsWindowThreadCall(UINT message) noexcept { return callMessage.Is(message); }

namespace {

std::atomic<DWORD> wait{10000};

}  // namespace

DWORD WindowThreadWait() noexcept { return wait; }
WindowThreadWaitOverride::WindowThreadWaitOverride(DWORD milliseconds) noexcept
    : previous_(wait.exchange(milliseconds)) {}
WindowThreadWaitOverride::~WindowThreadWaitOverride() { wait = previous_; }

WindowThreadOutcome detail::CallOnWindowThread(HWND window, const WindowThreadTask& task,
                                               DWORD timeoutMilliseconds) noexcept {
  DWORD process = 0;
  const DWORD thread = window ? GetWindowThreadProcessId(window, &process) : 0;
  if (!thread || process != GetCurrentProcessId()) return WindowThreadOutcome::Gone;
  if (thread == GetCurrentThreadId()) {
    task.run(task.context);
    return WindowThreadOutcome::Ran;
  }
  PendingCall call{&task, CallState::Waiting};
  // More threads waiting at once than the table holds: this one waits its turn.
  while (!Register(&call)) Sleep(1);
  DWORD_PTR answer = 0;
  // SMTO_NORMAL: while this thread waits, messages sent to it are handled,
  // so a window thread that is itself waiting on this one does not hang.
  const LRESULT sent = SendMessageTimeoutW(window, callMessage.Get(), 0, reinterpret_cast<LPARAM>(&call), SMTO_NORMAL,
                                           timeoutMilliseconds, &answer);
  const DWORD error = sent ? ERROR_SUCCESS : GetLastError();
  {
    const Locked locked;
    // Never taken: it will not run now.
    if (Unregister(&call)) return error == ERROR_TIMEOUT ? WindowThreadOutcome::TimedOut : WindowThreadOutcome::Gone;
  }
  // Taken: it runs to its end, whether or not the wait ran out meanwhile,
  // and it uses this thread's stack.
  while (call.state != CallState::Done) Sleep(1);
  return WindowThreadOutcome::Ran;
}

LRESULT RunWindowThreadCall(LPARAM value) noexcept {
  auto* const call = reinterpret_cast<PendingCall*>(value);
  {
    const Locked locked;
    if (!call || !Unregister(call)) return 0;
    call->state = CallState::Running;
  }
  call->task->run(call->task->context);
  // The caller may leave as soon as this is seen: nothing of the call is read after it.
  call->state = CallState::Done;
  return 1;
}

}  // namespace forms
