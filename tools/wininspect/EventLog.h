#pragma once
// What a listener heard, in the order heard, until a command takes it: the
// WinEvents of winevents and the UI Automation events of uia-events. The
// events arrive on other threads than the one that takes them.

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Json.h"

namespace wininspect {

class EventLog {
 public:
  // Notes one event, which `write` writes as a JSON object. Called from a
  // system's callback, so it never throws: an event that finds no memory is
  // counted as lost, and the next Take says so.
  void Add(const std::function<void(Json&)>& write) noexcept;

  // Forgets what was heard, as a new watch starts.
  void Clear() noexcept;

  // {"events": [...]}: what was heard, once kQuiet milliseconds have passed
  // without an event (or `limit` in all), so that what was raised just
  // before the question has arrived; the log is then empty. An error line,
  // led by `command`, where events were lost.
  std::string Take(std::string_view command, DWORD limit);

  // Events raised together arrive within this of each other.
  static constexpr DWORD kQuiet = 100;

 private:
  SRWLOCK lock_ = SRWLOCK_INIT;
  std::vector<std::string> events_;
  ULONGLONG lastHeard_ = 0;
  size_t lost_ = 0;
};

}  // namespace wininspect
