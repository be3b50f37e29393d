// Benchmarks of tabdock against plain Win32 code doing the same work in the
// same run. Figures are printed, not judged:
//
//   scripts/bench            (or: scripts/wine-run build/win64/bench/bench.exe [options])
//
// Options: --runs N (timed runs per operation, 1000), --cycles N (open/close
// cycles for the memory figures, 10000), --starts N (program starts, 10),
// --tabdock EXE and --plain EXE (programs whose start-up is timed),
// --release EXE (the executable whose size is reported).

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "HeapCounter.h"
#include "PlainWindows.h"
#include "StartUp.h"
#include "Unit_main.h"
#include "Unit_one.h"
#include "Unit_two.h"
#include "forms/Application.h"
#include "forms/Font.h"

using namespace forms;

namespace {

double Now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / frequency;
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) Application->ProcessMessage(msg);
}

struct Figures {
  double median;
  double p90;
};

Figures Summarize(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const auto at = [&](double q) { return samples[static_cast<size_t>(q * static_cast<double>(samples.size() - 1))]; };
  return {at(0.5), at(0.9)};
}

// Times `operation` (which includes handling the messages it causes) `runs`
// times; `between` runs untimed before each.
std::vector<double> Time(int runs, const std::function<void()>& operation, const std::function<void()>& between) {
  std::vector<double> samples;
  samples.reserve(static_cast<size_t>(runs));
  for (int i = 0; i < runs; ++i) {
    if (between) between();
    const double start = Now();
    operation();
    Pump();
    samples.push_back(Now() - start);
  }
  return samples;
}

struct Memory {
  double workingSetKiB;
  double privateKiB;
  double heapKiB;  // the C++ heap in use
};

// Private bytes: the committed memory of this process that no other process
// shares, counted region by region (some systems report no PrivateUsage).
double PrivateKiB() {
  double total = 0;
  MEMORY_BASIC_INFORMATION region{};
  for (const char* address = nullptr; VirtualQuery(address, &region, sizeof region) == sizeof region;
       address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += static_cast<double>(region.RegionSize);
    if (region.RegionSize == 0) break;
  }
  return total / 1024.0;
}

Memory MemoryNow() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  return {static_cast<double>(counters.WorkingSetSize) / 1024.0, PrivateKiB(),
          static_cast<double>(bench::HeapBytesInUse()) / 1024.0};
}

// Starts a program and times it until its main window is up and it waits for input.
double TimeStart(const std::wstring& exe) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + exe + L"\"";
  const double start = Now();
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return -1;
  }
  WaitForInputIdle(process.hProcess, 30000);
  // Idle is not enough on its own: wait until the main window is visible.
  HWND main = nullptr;
  while (!main && Now() - start < 30000) {
    struct Search {
      DWORD pid;
      HWND found;
    } search{process.dwProcessId, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) {
          auto* s = reinterpret_cast<Search*>(data);
          DWORD pid = 0;
          GetWindowThreadProcessId(window, &pid);
          wchar_t text[32] = {};
          GetWindowTextW(window, text, 32);
          if (pid == s->pid && IsWindowVisible(window) && std::wcscmp(text, L"Form_main") == 0) s->found = window;
          return s->found ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    main = search.found;
    if (!main) Sleep(1);
  }
  WaitForInputIdle(process.hProcess, 30000);
  const double elapsed = Now() - start;
  if (main) PostMessageW(main, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 15000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return main ? elapsed : -1;
}

std::wstring Option(int argc, wchar_t** argv, const wchar_t* name, const wchar_t* fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::wcscmp(argv[i], name) == 0) return argv[i + 1];
  }
  return fallback;
}

void Row(const char* what, Figures ours, Figures plain) {
  std::printf("| %-34s | %8.3f | %8.3f | %8.3f | %8.3f | %5.2f |\n", what, ours.median, ours.p90, plain.median,
              plain.p90, ours.median / plain.median);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int runs = std::max(1, _wtoi(Option(argc, argv, L"--runs", L"1000").c_str()));
  const int cycles = std::max(100, _wtoi(Option(argc, argv, L"--cycles", L"10000").c_str()));
  const int starts = std::max(1, _wtoi(Option(argc, argv, L"--starts", L"10").c_str()));
  const std::wstring tabdockExe = Option(argc, argv, L"--tabdock", L"");
  const std::wstring plainExe = Option(argc, argv, L"--plain", L"");
  const std::wstring releaseExe = Option(argc, argv, L"--release", L"");

  StartUp();
  Form_main->Show();
  Pump();
  TRzPageControl& pages = *Form_main->RzPageControl1;
  const TFormClass one = TFormClass::Of<TForm_one>();
  const TFormClass two = TFormClass::Of<TForm_two>();
  const auto open = [&](const TFormClass& type) { Form_main->ShowDockForm(type, &pages); };
  const auto close = [&] { pages.CloseActivePage(); };

  // Warm up: every class once, so that first-time costs are not counted.
  open(one);
  open(two);
  close();
  close();
  Pump();

  const Figures openOurs = Summarize(Time(runs, [&] { open(one); }, [&] { close(); Pump(); }));
  close();
  Pump();
  const Figures closeOurs = Summarize(Time(runs, close, [&] { open(one); Pump(); }));
  open(one);
  open(two);
  Pump();
  int flip = 0;
  const Figures reactivateOurs = Summarize(Time(runs, [&] { open(++flip % 2 ? one : two); }, nullptr));
  close();
  close();
  Pump();

  // The same windows, plain.
  const HWND host = pages.Handle();
  const RECT area = pages.PageArea();
  const HFONT font = Form_main->Font().Handle();
  const int dpi = Form_main->Dpi();
  // Like a page of ours, a plain page takes the place of the navigation page
  // when it opens, and gives it back when it closes.
  const HWND navigation = Form_main->TabSheet1->Handle();
  HWND plainPage = nullptr;
  const auto openPlain = [&] {
    plainPage = bench::CreatePlainPage(host, area, font, dpi);
    ShowWindow(navigation, SW_HIDE);
    SetFocus(GetNextDlgTabItem(plainPage, nullptr, FALSE));
  };
  const auto closePlain = [&] {
    DestroyWindow(plainPage);
    plainPage = nullptr;
    ShowWindow(navigation, SW_SHOWNA);
  };
  const Figures openPlainFigures = Summarize(Time(runs, openPlain, [&] { if (plainPage) closePlain(); Pump(); }));
  const Figures closePlainFigures = Summarize(Time(runs, closePlain, [&] { openPlain(); Pump(); }));
  HWND plainPages[2] = {bench::CreatePlainPage(host, area, font, dpi), bench::CreatePlainPage(host, area, font, dpi)};
  int shown = 0;
  const Figures reactivatePlain = Summarize(Time(
      runs,
      [&] {
        ShowWindow(plainPages[shown], SW_HIDE);
        shown = 1 - shown;
        ShowWindow(plainPages[shown], SW_SHOWNA);
        SetFocus(GetNextDlgTabItem(plainPages[shown], nullptr, FALSE));
      },
      nullptr));
  DestroyWindow(plainPages[0]);
  DestroyWindow(plainPages[1]);
  Pump();

  // Memory over open/close cycles, ours and then plain.
  const auto cycle = [&](const std::function<void()>& openOne, const std::function<void()>& closeOne, Memory& at100,
                         Memory& atEnd) {
    for (int i = 1; i <= cycles; ++i) {
      openOne();
      Pump();
      closeOne();
      Pump();
      if (i == 100) at100 = MemoryNow();
    }
    atEnd = MemoryNow();
  };
  Memory after100{};
  Memory afterAll{};
  cycle([&] { open(one); }, close, after100, afterAll);
  Memory plainAfter100{};
  Memory plainAfterAll{};
  cycle(openPlain, closePlain, plainAfter100, plainAfterAll);

  std::printf("\ntabdock benchmarks (%d runs each; milliseconds; ratio = ours / plain Win32, medians)\n\n", runs);
  std::printf("| %-34s | %8s | %8s | %8s | %8s | %5s |\n", "operation", "ours p50", "ours p90", "plain p50",
              "plain p90", "ratio");
  std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(10, '-').c_str(),
              std::string(10, '-').c_str(), std::string(10, '-').c_str(), std::string(10, '-').c_str(),
              std::string(7, '-').c_str());
  Row("open a page (ShowDockForm)", openOurs, openPlainFigures);
  Row("bring an open page forward", reactivateOurs, reactivatePlain);
  Row("close a page", closeOurs, closePlainFigures);

  if (!tabdockExe.empty() && !plainExe.empty()) {
    std::vector<double> ours;
    std::vector<double> plain;
    for (int i = 0; i < starts; ++i) {
      ours.push_back(TimeStart(tabdockExe));
      plain.push_back(TimeStart(plainExe));
    }
    Row("start to main window shown and idle", Summarize(ours), Summarize(plain));
  }

  std::printf("\n| %-34s | %12s | %12s | %12s |\n", "memory (KiB)", "working set", "private", "C++ heap");
  std::printf("|%s|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(14, '-').c_str(),
              std::string(14, '-').c_str(), std::string(14, '-').c_str());
  const auto memoryRow = [](const char* what, int n, const Memory& m) {
    std::printf("| %-26s %7d | %12.0f | %12.0f | %12.1f |\n", what, n, m.workingSetKiB, m.privateKiB, m.heapKiB);
  };
  memoryRow("ours, after cycles:", 100, after100);
  memoryRow("ours, after cycles:", cycles, afterAll);
  memoryRow("plain, after cycles:", 100, plainAfter100);
  memoryRow("plain, after cycles:", cycles, plainAfterAll);
  std::printf("\nprivate bytes from cycle 100 to %d: ours %+.0f KiB (C++ heap %+.1f KiB), plain %+.0f KiB\n", cycles,
              afterAll.privateKiB - after100.privateKiB, afterAll.heapKiB - after100.heapKiB,
              plainAfterAll.privateKiB - plainAfter100.privateKiB);

  if (!releaseExe.empty()) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(releaseExe.c_str(), GetFileExInfoStandard, &data)) {
      std::printf("release executable (i686): %lu bytes (%.0f KiB)\n", data.nFileSizeLow,
                  static_cast<double>(data.nFileSizeLow) / 1024.0);
    }
  }
  std::fflush(stdout);
  Application->DestroyComponent(*Form_main);
  return 0;
}
