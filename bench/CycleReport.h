#pragma once
// The memory run of a cycling program (plain_main --cycles N,
// tabdock_cycles --cycles N): the cycles themselves, and what the program
// reports of its memory after cycle 100 and after the last, one line each,
// on its standard output, and how the benchmark reads it back.

#include <string>

#include "Memory.h"

namespace bench {

struct CycleFigures {
  ProcessMemory memory;
  // Bytes on the C++ heap, or -1 where the program does not count them.
  long long heapBytes = -1;
};

struct CycleRun {
  CycleFigures after100;
  CycleFigures atEnd;
};

class Side;

// The N of a command line "--cycles N" (at least 100), or 0 for any other.
int CyclesAsked(int argc, wchar_t** argv);

// Opens and closes window one's page `cycles` times, handling the messages
// after each, and notes the memory after cycle 100 and after the last; the
// C++ heap too where `heapBytes` counts it.
CycleRun RunCycles(Side& side, int cycles, long long (*heapBytes)() = nullptr);

// Writes the run to the standard output; false when it cannot.
bool WriteCycleRun(const CycleRun& run);

// Reads what WriteCycleRun wrote; false when the text is not such a run.
bool ReadCycleRun(const std::string& text, CycleRun& run);

}  // namespace bench
