#pragma once
// The benchmark's other processes: the programs whose start-up is timed,
// and the programs that cycle pages for the memory figures.

#include <string>

#include "CycleReport.h"

namespace bench {

// Starts a program and times it until its main window ("Form_main") is
// visible and the program waits for input; closes it again. Stops the
// benchmark when the program does not start: a failed start is no figure.
// With `countAs`, the requests of the program's main thread until then are
// marked for counting under that name (see ServerRequests.h).
double TimeStart(const std::wstring& exe, const char* countAs = nullptr);

// Runs a cycling program (`exe --cycles N`: plain_main or tabdock_cycles),
// which opens and closes a page `cycles` times in its own process, and
// returns what it reports of its memory. Stops the benchmark when it fails.
CycleRun CyclesOf(const std::wstring& exe, int cycles);

// Runs a program with these arguments until it ends, and returns what it
// wrote to its standard output, with its exit code in `code`.
std::string OutputOf(const std::wstring& exe, const std::wstring& arguments, unsigned long& code);

}  // namespace bench
