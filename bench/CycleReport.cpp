/*
 * Cycles a side through opening and closing its first window, samples the memory twice on the way,
 * and turns the two samples into text and back. RunCycles takes a count such as CyclesAsked
 * returns, and WriteCycleRun prints its result as six numbers. ReadCycleRun scans them in the same
 * order, so the two formats must change together.
 */
#include "CycleReport.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "Side.h"

namespace bench {

int CyclesAsked(int argc, wchar_t** argv) {
  if (argc != 3 || std::wcscmp(argv[1], L"--cycles") != 0) return 0;
  // _wtoi gives 0 for text that is no number, so "--cycles x" and "--cycles 20" both ask for 100,
  // enough for RunCycles to set after100.
  return std::max(100, _wtoi(argv[2]));
}

CycleRun RunCycles(Side& side, int cycles, long long (*heapBytes)()) {
  const auto now = [&] { return CycleFigures{MemoryNow(), heapBytes ? heapBytes() : -1}; };
  CycleRun run;
  for (int i = 1; i <= cycles; ++i) {
    side.Show(0);
    side.Pump();
    side.CloseActive();
    side.Pump();
    if (i == 100) run.after100 = now();
  }
  run.atEnd = now();
  return run;
}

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
