#pragma once
// A thread of the inspector's own that runs pieces of commands for the main
// thread, one at a time, and handles its window messages between them.
//
// The main thread blocks reading the standard input, so anything that must
// go on between two commands lives on such a thread: UI Automation's client,
// which calls back on threads of its own and wants the process's
// multithreaded apartment, and the WinEvent hook, whose callbacks only come
// while the thread that set it handles its messages.

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include "Owned.h"

namespace wininspect {

class CommandThread {
 public:
  // `name` starts the error line of a command that finds no thread to run on.
  explicit CommandThread(std::string name);
  CommandThread(const CommandThread&) = delete;
  CommandThread& operator=(const CommandThread&) = delete;

  // Runs `work` on the thread and answers what it answered. What `work`
  // throws (std::bad_alloc) is answered as an error line: it cannot cross
  // the thread's entry point.
  std::string Run(const std::function<std::string()>& work);

 private:
  static DWORD WINAPI Main(void* context);
  void Serve();

  std::string name_;
  KernelHandle request_;
  KernelHandle done_;
  KernelHandle thread_;
  const std::function<std::string()>* work_ = nullptr;
  std::string answer_;
  bool failed_ = false;
};

}  // namespace wininspect
