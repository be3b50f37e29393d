#include "CycleReport.h"

#include <windows.h>

#include <cstdio>

namespace bench {

bool WriteCycleRun(const CycleRun& run) {
  char text[200];
  const int length =
      std::snprintf(text, sizeof text, "%.0f %.0f %lld\n%.0f %.0f %lld\n", run.after100.memory.workingSetKiB,
                    run.after100.memory.privateKiB, run.after100.heapBytes, run.atEnd.memory.workingSetKiB,
                    run.atEnd.memory.privateKiB, run.atEnd.heapBytes);
  DWORD written = 0;
  return length > 0 &&
         WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, static_cast<DWORD>(length), &written, nullptr) &&
         written == static_cast<DWORD>(length);
}

bool ReadCycleRun(const std::string& text, CycleRun& run) {
  return std::sscanf(text.c_str(), "%lf %lf %lld %lf %lf %lld", &run.after100.memory.workingSetKiB,
                     &run.after100.memory.privateKiB, &run.after100.heapBytes, &run.atEnd.memory.workingSetKiB,
                     &run.atEnd.memory.privateKiB, &run.atEnd.heapBytes) == 6;
}

}  // namespace bench
