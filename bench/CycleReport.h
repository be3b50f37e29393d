#pragma once
// What a cycling program (plain_main --cycles N, tabdock_cycles --cycles N)
// reports of itself: its memory after cycle 100 and after the last, one line
// each, on its standard output, and how the benchmark reads it back.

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

// Writes the run to the standard output; false when it cannot.
bool WriteCycleRun(const CycleRun& run);

// Reads what WriteCycleRun wrote; false when the text is not such a run.
bool ReadCycleRun(const std::string& text, CycleRun& run);

}  // namespace bench
