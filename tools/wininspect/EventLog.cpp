/*
 * Gathers events as finished JSON text from the threads that hear them, and hands them over in one
 * answer once they stop coming. Adding and taking share the fields under lock_, which is held
 * neither while an event is being written nor while Take sleeps. Taking empties the log, so no
 * event is answered twice.
 */
#include "EventLog.h"

#include <algorithm>

#include "Commands.h"
#include "Text.h"

namespace wininspect {

namespace {

class Exclusive {
 public:
  explicit Exclusive(SRWLOCK& lock) noexcept : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
  Exclusive(const Exclusive&) = delete;
  Exclusive& operator=(const Exclusive&) = delete;
  ~Exclusive() { ReleaseSRWLockExclusive(&lock_); }

 private:
  SRWLOCK& lock_;
};

}  // namespace

void EventLog::Add(const std::function<void(Json&)>& write) noexcept {
  const ULONGLONG now = GetTickCount64();
  try {
    Json json;
    json.BeginObject();
    write(json);
    json.EndObject();
    // If push_back throws, unwinding releases this before the handler locks again; an SRW lock
    // cannot be taken twice by one thread.
    const Exclusive locked(lock_);
    events_.push_back(json.Text());
    lastHeard_ = now;
  } catch (...) {
    // Only memory runs out here. The event is not heard, but that it was
    // lost is: a test must not take a missing event for one never raised.
    const Exclusive locked(lock_);
    ++lost_;
    lastHeard_ = now;
  }
}

void EventLog::Clear() noexcept {
  const Exclusive locked(lock_);
  events_.clear();
  lost_ = 0;
}

std::string EventLog::Take(const std::string& command, const std::string& argument) {
  DWORD quiet = kQuiet;
  if (!argument.empty()) {
    const auto asked = ParseNumber(argument);
    if (!asked || *asked > kLongestQuiet) {
      return ErrorLine(command + ": expected a quiet of 0 to " + std::to_string(kLongestQuiet) + " ms, got '" +
                       argument + "'");
    }
    quiet = static_cast<DWORD>(*asked);
  }
  // Where the programs run slower, their events come further apart.
  const DWORD limit = MessageTimeout(quiet + 1000);
  // Scaled only after the limit, or the scale would count twice there: the default 100 gives 1100
  // before scaling.
  quiet = MessageTimeout(quiet);
  const ULONGLONG start = GetTickCount64();
  const ULONGLONG end = start + limit;
  for (;;) {
    ULONGLONG lastHeard = 0;
    {
      const Exclusive locked(lock_);
      lastHeard = lastHeard_;
    }
    // Silence before the question does not count, so an idle log still waits the full quiet from
    // start.
    const ULONGLONG quietUntil = std::max(start, lastHeard) + quiet;
    const ULONGLONG now = GetTickCount64();
    if (now >= quietUntil || now >= end) break;
    // Both times lie ahead of now, so the difference cannot wrap.
    Sleep(static_cast<DWORD>(std::min(quietUntil, end) - now));
  }
  std::vector<std::string> heard;
  size_t lost = 0;
  {
    const Exclusive locked(lock_);
    heard.swap(events_);
    std::swap(lost, lost_);
  }
  // One loss fails the whole answer, and the events swapped out above go with it.
  if (lost > 0) {
    return ErrorLine(command + ": " + std::to_string(lost) + " events were lost for want of memory");
  }
  // Joined by hand because the events are JSON already; Json's Value would quote them.
  std::string answer = R"({"events":[)";
  for (size_t i = 0; i < heard.size(); ++i) {
    if (i > 0) answer += ',';
    answer += heard[i];
  }
  return answer + "]}";
}

}  // namespace wininspect
