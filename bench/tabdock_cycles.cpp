// tabdock's side of the memory figures, in a process of its own like the
// plain peer's: with --cycles N it starts the program's main window, opens
// and closes window one's page N times, handling the messages after each as
// the program's loop would, and writes its memory and C++ heap after cycle
// 100 and after the last to its standard output (CycleReport.h). The
// benchmark runs a stripped copy of it beside a stripped copy of the peer,
// so that both carry the same kind of image.

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "CycleReport.h"
#include "HeapCounter.h"
#include "Side.h"
#include "forms/Application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  if (__argc != 3 || std::wcscmp(__wargv[1], L"--cycles") != 0) return 2;
  const int cycles = std::max(100, _wtoi(__wargv[2]));
  bench::CycleRun run;
  {
    const auto tabdock = bench::MakeTabdockSide();
    for (int i = 1; i <= cycles; ++i) {
      tabdock->Show(0);
      tabdock->Pump();
      tabdock->CloseActive();
      tabdock->Pump();
      if (i == 100) run.after100 = {bench::MemoryNow(), bench::HeapBytesInUse()};
    }
    run.atEnd = {bench::MemoryNow(), bench::HeapBytesInUse()};
  }
  forms::Application->Shutdown();
  return bench::WriteCycleRun(run) ? 0 : 1;
}
