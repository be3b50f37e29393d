// tabdock's side of the memory figures, in a process of its own like the
// plain peer's: with --cycles N it starts the program's main window, opens
// and closes window one's page N times, handling the messages after each as
// the program's loop would, and writes its memory and C++ heap after cycle
// 100 and after the last to its standard output (CycleReport.h). The
// benchmark runs a stripped copy of it beside a stripped copy of the peer,
// so that both carry the same kind of image.

#include <windows.h>

#include "CycleReport.h"
#include "HeapCounter.h"
#include "Side.h"
#include "forms/Application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const int cycles = bench::CyclesAsked(__argc, __wargv);
  if (!cycles) return 2;
  const bench::CycleRun run = bench::RunCycles(*bench::MakeTabdockSide(), cycles, &bench::HeapBytesInUse);
  forms::Application->Shutdown();
  return bench::WriteCycleRun(run) ? 0 : 1;
}
