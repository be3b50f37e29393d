// The plain peer as a program of its own. Without arguments it shows its
// main window and runs its message loop (the start-up benchmark times it).
// With --cycles N it opens and closes window one's page N times and writes
// its memory after cycle 100 and after the last to its standard output
// (CycleReport.h).

#include <windows.h>

#include "CycleReport.h"
#include "PlainProgram.h"
#include "Side.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  if (const int cycles = bench::CyclesAsked(__argc, __wargv)) {
    const auto plain = bench::MakePlainSide();
    return bench::WriteCycleRun(bench::RunCycles(*plain, cycles)) ? 0 : 1;
  }
  bench::PlainProgram program(instance);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) bench::HandleMessage(msg);
  return 0;
}
