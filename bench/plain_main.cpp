// The plain peer as a program of its own. Without arguments it shows its
// main window and runs its message loop (the start-up benchmark times it).
// With --cycles N it opens and closes window one's page N times, handling
// the messages after each, and writes its working set and private bytes in
// KiB after cycle 100 and after the last to its standard output
// (CycleReport.h).

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "CycleReport.h"
#include "PlainProgram.h"

namespace {

int CycleAndReport(bench::PlainProgram& program, int cycles) {
  bench::CycleRun run;
  for (int i = 1; i <= cycles; ++i) {
    program.Show(0);
    bench::PumpMessages();
    program.CloseSelected();
    bench::PumpMessages();
    if (i == 100) run.after100.memory = bench::MemoryNow();
  }
  run.atEnd.memory = bench::MemoryNow();
  return bench::WriteCycleRun(run) ? 0 : 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  bench::PlainProgram program(instance);
  if (__argc == 3 && std::wcscmp(__wargv[1], L"--cycles") == 0) {
    return CycleAndReport(program, std::max(100, _wtoi(__wargv[2])));
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
