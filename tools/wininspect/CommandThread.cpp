#include "CommandThread.h"

#include "Json.h"

namespace wininspect {

CommandThread::CommandThread(std::string name)
    : name_(std::move(name)),
      request_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      done_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  // Last: the thread may run at once, and finds every member made.
  if (request_ && done_) thread_ = KernelHandle(CreateThread(nullptr, 0, &CommandThread::Main, this, 0, nullptr));
}

std::string CommandThread::Run(const std::function<std::string()>& work) {
  if (!thread_) return ErrorLine(name_ + ": cannot start a thread");
  work_ = &work;
  failed_ = false;
  SetEvent(request_.Get());
  // The thread ends only if it can no longer wait for anything: then no
  // answer would ever come.
  const HANDLE ends[] = {done_.Get(), thread_.Get()};
  const DWORD ended = WaitForMultipleObjects(2, ends, FALSE, INFINITE);
  work_ = nullptr;
  if (ended != WAIT_OBJECT_0) return ErrorLine(name_ + ": its thread has ended");
  if (failed_) return ErrorLine(name_ + ": out of memory");
  return std::move(answer_);
}

DWORD WINAPI CommandThread::Main(void* context) {
  static_cast<CommandThread*>(context)->Serve();
  return 0;
}

void CommandThread::Serve() {
  const HANDLE request = request_.Get();
  for (;;) {
    // Sent messages too: the system delivers a WinEvent hook's events to
    // the thread that set it as messages it sends.
    const DWORD woken = MsgWaitForMultipleObjectsEx(1, &request, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woken == WAIT_OBJECT_0) {
      try {
        answer_ = (*work_)();
      } catch (...) {
        // Only memory can run out here (the work answers its own failures
        // as error lines). That is this command's failure, not the
        // thread's end: Run says so without allocating here, and the next
        // command runs as usual.
        answer_.clear();
        failed_ = true;
      }
      SetEvent(done_.Get());
    } else if (woken == WAIT_OBJECT_0 + 1) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    } else {
      return;  // the wait itself failed: nothing more can be served
    }
  }
}

}  // namespace wininspect
