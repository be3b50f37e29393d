#pragma once
// What a listener heard, in the order heard, until a command takes it: the
// WinEvents of winevents and the UI Automation events of uia-events. The
// events arrive on other threads than the one that takes them.

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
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

  // {"events": [...]}: what was heard, once `argument` milliseconds (kQuiet
  // where it is empty) have passed without an event, or that and a second
  // in all, so that what was raised just before the question has arrived;
  // the log is then empty. Both times are scaled as MessageTimeout scales
  // them. An error line, led by `command`, where events were lost or the
  // argument is no such time.
  std::string Take(const std::string& command, const std::string& argument);

  // Events raised together arrive within this of each other, unless the
  // question asks for a longer quiet.
  static constexpr DWORD kQuiet = 100;
  static constexpr DWORD kLongestQuiet = 10000;

 private:
  SRWLOCK lock_ = SRWLOCK_INIT;
  std::vector<std::string> events_;
  ULONGLONG lastHeard_ = 0;
  size_t lost_ = 0;
};

}  // namespace wininspect
