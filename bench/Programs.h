#pragma once
// The benchmark's other processes: the programs whose start-up is timed,
// and the plain peer's memory run.

#include <string>

#include "Memory.h"

namespace bench {

// Starts a program and times it until its main window ("Form_main") is
// visible and the program waits for input; closes it again. Stops the
// benchmark when the program does not start: a failed start is no figure.
// With `countAs`, the requests of the program's main thread until then are
// marked for counting under that name (see ServerRequests.h).
double TimeStart(const std::wstring& exe, const char* countAs = nullptr);

// Runs the plain peer (`exe --cycles N`), which opens and closes a page
// `cycles` times in its own process and reports its memory after cycle 100
// and after the last.
struct MemoryRun {
  ProcessMemory after100;
  ProcessMemory atEnd;
};
MemoryRun PlainMemoryRun(const std::wstring& exe, int cycles);

}  // namespace bench
