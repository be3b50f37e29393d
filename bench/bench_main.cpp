// Benchmarks of tabdock against its plain Win32 peer (PlainProgram: the
// system tab control, the same windows, the same visible work). Figures are
// printed, not judged:
//
//   scripts/bench            (builds, then runs scripts/bench-run)
//
// Timed mode (the default): tabdock and the plain peer live in this process
// and take turns in short blocks of each operation, so that whatever load
// the machine carries hits both alike; the table gives the median of the
// block medians and the lowest and highest block median. Then the start-up
// of both programs, taken in turns, and the memory over open/close cycles,
// each side in a process of its own (tabdock_cycles and plain_main
// --cycles), one after the other.
//
// Counting mode (--count-requests TRACE): the same operations, counted
// instead of timed: the round trips to the Wine server per operation, read
// from the server's request trace, and the messages dispatched.
//
// Options: --runs N (timed runs per operation and side, 400), --block N (runs
// per block, 20), --cycles N (open/close cycles for the memory figures,
// 10000), --starts N (starts of each program, 20), --tabdock EXE and
// --plain EXE (the programs whose start-up is timed; the plain one also runs
// the plain memory cycles), --tabdock-cycles EXE (tabdock's memory cycles),
// --images TEXT (how the programs were built, for the tables: scripts/bench-run
// runs stripped copies of all three), --release EXE (the executable whose size is
// reported), --count-requests TRACE and --count-runs N (counted runs per
// operation and side, 200); in counting mode --starts N counts the requests
// of N starts of each program (10).
//
// Scale mode (--scale): instead, the operations of a page control at several
// numbers of pages (ScaleBench.h), timed or counted as above, and the memory
// per page. Options: --scale-sizes A,B,... (numbers of pages, at least 4
// each, 10,100,1000), --scale-blocks N (5), --scale-runs N (runs per block,
// 5), --scale-count-runs N (3). Given --scale-sizes without --scale, the
// scale tables follow the usual ones (the bench_smoke test does that).

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "Memory.h"
#include "MessageCounter.h"
#include "Operations.h"
#include "Programs.h"
#include "ScaleBench.h"
#include "ServerRequests.h"
#include "Side.h"
#include "Timing.h"

using namespace bench;

namespace {

std::wstring Option(int argc, wchar_t** argv, const wchar_t* name, const wchar_t* fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::wcscmp(argv[i], name) == 0) return argv[i + 1];
  }
  return fallback;
}

int Number(int argc, wchar_t** argv, const wchar_t* name, const wchar_t* fallback, int least) {
  return std::max(least, _wtoi(Option(argc, argv, name, fallback).c_str()));
}

bool Flag(int argc, wchar_t** argv, const wchar_t* name) {
  for (int i = 1; i < argc; ++i) {
    if (std::wcscmp(argv[i], name) == 0) return true;
  }
  return false;
}

ScaleOptions ScaleOptionsOf(int argc, wchar_t** argv) {
  ScaleOptions options;
  const std::wstring sizes = Option(argc, argv, L"--scale-sizes", L"10,100,1000");
  for (const wchar_t* at = sizes.c_str(); *at;) {
    wchar_t* end = nullptr;
    const long size = std::wcstol(at, &end, 10);
    if (end == at || size < 4 || size > 100000)
      Abort("--scale-sizes: %ls is not a list of sizes of 4 or more", sizes.c_str());
    options.sizes.push_back(static_cast<int>(size));
    at = *end == L',' ? end + 1 : end;
  }
  std::sort(options.sizes.begin(), options.sizes.end());
  options.blocks = Number(argc, argv, L"--scale-blocks", L"5", 1);
  options.runs = Number(argc, argv, L"--scale-runs", L"5", 1);
  options.countRuns = Number(argc, argv, L"--scale-count-runs", L"3", 1);
  wchar_t self[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  options.self = self;
  return options;
}

bool ScaleToo(int argc, wchar_t** argv) { return !Option(argc, argv, L"--scale-sizes", L"").empty(); }

void Rule(const std::vector<int>& widths) {
  for (const int width : widths) std::printf("|%s", std::string(static_cast<size_t>(width) + 2, '-').c_str());
  std::printf("|\n");
}

// --- timed mode --------------------------------------------------------------

// One block: `runs` timed runs of an operation on one side; returns their median.
double TimeBlock(Side& side, Operation operation, int runs) {
  Activate(side);
  std::vector<double> samples;
  for (int i = 0; i < runs; ++i) {
    Prepare(side, operation);
    const double start = Now();
    const Outcome expected = Run(side, operation);
    side.Pump();
    samples.push_back(Now() - start);
    Check(side, operation, expected);
  }
  return Median(samples);
}

void TimedRow(const char* what, const std::vector<double>& ours, const std::vector<double>& plain) {
  const BlockFigures o = OfBlocks(ours);
  const BlockFigures p = OfBlocks(plain);
  std::printf("| %-30s | %7.3f | %7.3f-%-7.3f | %7.3f | %7.3f-%-7.3f | %5.2f |\n", what, o.median, o.low, o.high,
              p.median, p.low, p.high, o.median / p.median);
}

void MemoryRow(const char* what, const CycleFigures& figures) {
  char heap[32] = "-";
  if (figures.heapBytes >= 0) std::snprintf(heap, sizeof heap, "%.1f", static_cast<double>(figures.heapBytes) / 1024.0);
  std::printf("| %-30s | %12.0f | %12.0f | %12s |\n", what, figures.memory.workingSetKiB, figures.memory.privateKiB,
              heap);
}

int Timed(int argc, wchar_t** argv) {
  const int runs = Number(argc, argv, L"--runs", L"400", 1);
  const int block = std::min(runs, Number(argc, argv, L"--block", L"20", 1));
  const int blocks = (runs + block - 1) / block;
  const int cycles = Number(argc, argv, L"--cycles", L"10000", 100);
  const int starts = Number(argc, argv, L"--starts", L"20", 1);
  const std::wstring tabdockExe = Option(argc, argv, L"--tabdock", L"");
  const std::wstring plainExe = Option(argc, argv, L"--plain", L"");
  const std::wstring releaseExe = Option(argc, argv, L"--release", L"");
  const std::wstring cyclesExe = Option(argc, argv, L"--tabdock-cycles", L"");
  const std::wstring images = Option(argc, argv, L"--images", L"as built");

  auto ours = MakeTabdockSide();
  auto plain = MakePlainSide();
  Side* sides[] = {ours.get(), plain.get()};
  // Warm up: every operation once on each side, so that first-time costs are not timed.
  for (Side* side : sides) {
    for (const Operation operation : kOperations) TimeBlock(*side, operation, 1);
  }

  std::vector<double> blockMedians[3][2];
  for (int b = 0; b < blocks; ++b) {
    for (const Operation operation : kOperations) {
      // Who goes first changes from block to block.
      for (int turn = 0; turn < 2; ++turn) {
        const int s = (b + turn) % 2;
        blockMedians[static_cast<int>(operation)][s].push_back(TimeBlock(*sides[s], operation, block));
      }
    }
  }
  std::vector<double> startOurs;
  std::vector<double> startPlain;
  if (!tabdockExe.empty() && !plainExe.empty()) {
    for (int i = 0; i < starts; ++i) {
      if (i % 2) startPlain.push_back(TimeStart(plainExe));
      startOurs.push_back(TimeStart(tabdockExe));
      if (i % 2 == 0) startPlain.push_back(TimeStart(plainExe));
    }
  }

  // Memory over open/close cycles, each side in a process of its own.
  const bool memory = !cyclesExe.empty() && !plainExe.empty();
  const CycleRun oursRun = memory ? CyclesOf(cyclesExe, cycles) : CycleRun{};
  const CycleRun plainRun = memory ? CyclesOf(plainExe, cycles) : CycleRun{};

  std::printf("\ntabdock against the plain Win32 peer: %d blocks of %d runs per operation and side, taken in turns\n",
              blocks, block);
  std::printf(
      "(milliseconds; median of the block medians, and the lowest-highest block median; ratio = ours / plain)\n\n");
  std::printf("| %-30s | %7s | %-15s | %7s | %-15s | %5s |\n", "operation", "ours", "ours blocks", "plain",
              "plain blocks", "ratio");
  Rule({30, 7, 15, 7, 15, 5});
  for (const Operation operation : kOperations) {
    const int o = static_cast<int>(operation);
    TimedRow(Describe(operation), blockMedians[o][0], blockMedians[o][1]);
  }
  if (!startOurs.empty()) TimedRow("start-up (main window idle)", startOurs, startPlain);

  if (memory) {
    std::printf("\nmemory over %d open/close cycles, each side in a process of its own (executables: %ls)\n\n", cycles,
                images.c_str());
    std::printf("| %-30s | %12s | %12s | %12s |\n", "memory (KiB)", "working set", "private", "C++ heap");
    Rule({30, 12, 12, 12});
    char what[48];
    for (const auto& [side, run] : {std::pair{"ours", &oursRun}, std::pair{"plain", &plainRun}}) {
      std::snprintf(what, sizeof what, "%s after cycle 100", side);
      MemoryRow(what, run->after100);
      std::snprintf(what, sizeof what, "%s after cycle %d", side, cycles);
      MemoryRow(what, run->atEnd);
    }
    std::printf("\nfrom cycle 100 to %d: ours %+.0f KiB private, %+.0f KiB working set, %+.1f KiB C++ heap", cycles,
                oursRun.atEnd.memory.privateKiB - oursRun.after100.memory.privateKiB,
                oursRun.atEnd.memory.workingSetKiB - oursRun.after100.memory.workingSetKiB,
                static_cast<double>(oursRun.atEnd.heapBytes - oursRun.after100.heapBytes) / 1024.0);
    std::printf("; plain %+.0f KiB private, %+.0f KiB working set\n",
                plainRun.atEnd.memory.privateKiB - plainRun.after100.memory.privateKiB,
                plainRun.atEnd.memory.workingSetKiB - plainRun.after100.memory.workingSetKiB);
    std::printf("working set after cycle 100: ours / plain = %.2f\n",
                oursRun.after100.memory.workingSetKiB / plainRun.after100.memory.workingSetKiB);
  }

  if (!releaseExe.empty()) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(releaseExe.c_str(), GetFileExInfoStandard, &data)) {
      std::printf("release executable (i686): %lu bytes (%.0f KiB)\n", data.nFileSizeLow,
                  static_cast<double>(data.nFileSizeLow) / 1024.0);
    }
  }
  if (ScaleToo(argc, argv)) TimeScale(*ours, *plain, ScaleOptionsOf(argc, argv));
  std::fflush(stdout);
  return 0;
}

// --- counting mode -------------------------------------------------------------

std::string KeyOf(const Side& side, Operation operation) {
  return std::string(side.Name()) + ":" + bench::KeyOf(operation);
}

// Median, lowest and highest of the counts of single runs.
struct CountFigures {
  double median;
  int low;
  int high;
};
CountFigures OfCounts(const std::vector<int>& counts) {
  if (counts.empty()) Abort("no counted runs");
  std::vector<double> values(counts.begin(), counts.end());
  const auto [low, high] = std::minmax_element(counts.begin(), counts.end());
  return {Median(values), *low, *high};
}

void CountRow(const char* what, const CountFigures& ours, const CountFigures& plain) {
  const auto range = [](const CountFigures& f) {
    char text[32];
    std::snprintf(text, sizeof text, "%d-%d", f.low, f.high);
    return std::string(text);
  };
  std::printf("| %-30s | %7.0f | %-11s | %7.0f | %-11s | %5.2f |\n", what, ours.median, range(ours).c_str(),
              plain.median, range(plain).c_str(), ours.median / plain.median);
}

int Counted(int argc, wchar_t** argv) {
  const std::wstring trace = Option(argc, argv, L"--count-requests", L"");
  const int runs = Number(argc, argv, L"--count-runs", L"200", 1);
  auto ours = MakeTabdockSide();
  auto plain = MakePlainSide();
  Side* sides[] = {ours.get(), plain.get()};
  for (Side* side : sides) {
    for (const Operation operation : kOperations) TimeBlock(*side, operation, 1);
  }

  // Round trips first, with nothing else in the way.
  for (Side* side : sides) {
    Activate(*side);
    for (const Operation operation : kOperations) {
      for (int i = 0; i < runs; ++i) {
        Prepare(*side, operation);
        BeginCount(KeyOf(*side, operation));
        const Outcome expected = Run(*side, operation);
        side->Pump();
        EndCount();
        Check(*side, operation, expected);
      }
    }
  }
  // Then the messages, with the counting hooks in place; the last run of
  // each operation also notes which messages they were.
  std::vector<int> messages[3][2];
  MessageCounter::Trace traces[3][2];
  {
    MessageCounter counter;
    for (int s = 0; s < 2; ++s) {
      Activate(*sides[s]);
      for (const Operation operation : kOperations) {
        for (int i = 0; i < runs; ++i) {
          Prepare(*sides[s], operation);
          counter.Start(i + 1 == runs ? &traces[static_cast<int>(operation)][s] : nullptr);
          const Outcome expected = Run(*sides[s], operation);
          sides[s]->Pump();
          messages[static_cast<int>(operation)][s].push_back(counter.Stop());
          Check(*sides[s], operation, expected);
        }
      }
    }
  }
  // Start-up: the requests of each program's main thread until its main window is up and idle.
  const std::wstring tabdockExe = Option(argc, argv, L"--tabdock", L"");
  const std::wstring plainExe = Option(argc, argv, L"--plain", L"");
  const int starts = Number(argc, argv, L"--starts", L"10", 1);
  const bool startsCounted = !tabdockExe.empty() && !plainExe.empty();
  for (int i = 0; startsCounted && i < starts; ++i) {
    TimeStart(tabdockExe, "tabdock:start");
    TimeStart(plainExe, "plain:start");
  }
  const auto requests = CountRequests(trace);
  const auto found = [&](const std::string& key) {
    const auto it = requests.find(key);
    if (it == requests.end()) Abort("the server trace has no counted runs of %s", key.c_str());
    return OfCounts(it->second);
  };

  std::printf("\nCounts per operation: %d runs of each on each side (median, and the lowest-highest run)\n\n", runs);
  std::printf("| %-30s | %7s | %-11s | %7s | %-11s | %5s |\n", "round trips to the Wine server", "ours", "ours runs",
              "plain", "plain runs", "ratio");
  Rule({30, 7, 11, 7, 11, 5});
  for (const Operation operation : kOperations) {
    CountRow(Describe(operation), found(KeyOf(*ours, operation)), found(KeyOf(*plain, operation)));
  }
  if (startsCounted) CountRow("start-up (main thread)", found("tabdock:start"), found("plain:start"));
  std::printf("\n| %-30s | %7s | %-11s | %7s | %-11s | %5s |\n", "messages dispatched", "ours", "ours runs", "plain",
              "plain runs", "ratio");
  Rule({30, 7, 11, 7, 11, 5});
  for (const Operation operation : kOperations) {
    const int o = static_cast<int>(operation);
    CountRow(Describe(operation), OfCounts(messages[o][0]), OfCounts(messages[o][1]));
  }
  if (Option(argc, argv, L"--message-trace", L"") == L"yes") {
    for (const Operation operation : kOperations) {
      const int o = static_cast<int>(operation);
      std::printf("\nmessages of one run: %s (ours, plain; window class)\n", Describe(operation));
      std::map<std::pair<unsigned, std::string>, std::pair<int, int>> both;
      for (const auto& [key, n] : traces[o][0]) both[key].first = n;
      for (const auto& [key, n] : traces[o][1]) both[key].second = n;
      for (const auto& [key, n] : both) {
        std::printf("  %-22s %3d %3d  %s\n", MessageName(key.first).c_str(), n.first, n.second, key.second.c_str());
      }
    }
  }
  // The scale runs' round trips come from a trace read again from its start.
  if (ScaleToo(argc, argv)) CountScale(*ours, *plain, ScaleOptionsOf(argc, argv), trace);
  std::fflush(stdout);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // The pointer out of every window's way, in the screen's corner: resting
  // over a window, it makes messages of its own (WM_SETCURSOR, hit tests)
  // that would change the counts from one run to the next.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  const std::wstring trace = Option(argc, argv, L"--count-requests", L"");
  const std::wstring memorySide = Option(argc, argv, L"--scale-memory", L"");
  int code = 0;
  if (!memorySide.empty()) {
    code = WriteScaleMemory(memorySide, ScaleOptionsOf(argc, argv));
  } else if (Flag(argc, argv, L"--scale")) {
    auto ours = MakeTabdockSide();
    auto plain = MakePlainSide();
    if (trace.empty()) {
      TimeScale(*ours, *plain, ScaleOptionsOf(argc, argv));
    } else {
      CountScale(*ours, *plain, ScaleOptionsOf(argc, argv), trace);
    }
  } else {
    code = trace.empty() ? Timed(argc, argv) : Counted(argc, argv);
  }
  // The windows go with the process; tearing them down is no part of any figure.
  std::fflush(stdout);
  ExitProcess(static_cast<UINT>(code));
}
