// Memory per page, each side in a process of its own: the process builds a
// row of the smallest number of pages and one of the largest (distinct
// captions), and writes what the working set, the private bytes and the C++
// heap grew by, per page added.

#include <cstdio>
#include <string>

#include "HeapCounter.h"
#include "Memory.h"
#include "Operations.h"
#include "Programs.h"
#include "ScaleBench.h"

namespace bench {
namespace {

// Growth per added page, not totals. The fields follow the order in which the child process writes
// them.
struct PageMemory {
  double workingSetKiB;
  double privateKiB;
  double heapBytes;
};

// Only the two ends matter here: sizes 10, 100 and 1000 become "10,1000".
std::wstring SizesArgument(const ScaleOptions& options) {
  return std::to_wstring(options.sizes.front()) + L"," + std::to_wstring(options.sizes.back());
}

PageMemory MemoryOf(const ScaleOptions& options, const wchar_t* side) {
  unsigned long code = 0;
  const std::string output = OutputOf(
      options.self, std::wstring(L"--scale-memory ") + side + L" --scale-sizes " + SizesArgument(options), code);
  PageMemory memory{};
  // All three numbers must be read; a partial line stops the benchmark just as a failing exit code
  // does.
  if (code != 0 || std::sscanf(output.c_str(), "scale-memory %lf %lf %lf", &memory.workingSetKiB, &memory.privateKiB,
                               &memory.heapBytes) != 3) {
    Abort("the memory run of %ls ended with code %lu and said: %s", side, code, output.c_str());
  }
  return memory;
}

}  // namespace

int WriteScaleMemory(const std::wstring& side, const ScaleOptions& options) {
  // Every name other than "ours" selects the plain side.
  const auto made = side == L"ours" ? MakeTabdockSide() : MakePlainSide();
  const int few = options.sizes.front();
  const int many = options.sizes.back();
  const ScaleCase fewPages{Captions::Distinct, few};
  // Building the small row first puts one-time costs, such as the first page's, before the
  // baseline, so they are not spread over the added pages.
  Settle(*made, fewPages, few, few / 2);
  const ProcessMemory before = MemoryNow();
  const long long heapBefore = HeapBytesInUse();
  Settle(*made, {Captions::Distinct, many}, many, many / 2);
  const ProcessMemory after = MemoryNow();
  // From 10 to 1000 pages this is 990. The two sizes must differ, or the divisions below have a
  // zero divisor.
  const double added = many - few;
  // MemoryOf parses this line, so its leading word and the order of its numbers must change in
  // both places together.
  std::printf("scale-memory %.3f %.3f %.1f\n", (after.workingSetKiB - before.workingSetKiB) / added,
              (after.privateKiB - before.privateKiB) / added,
              static_cast<double>(HeapBytesInUse() - heapBefore) / added);
  std::fflush(stdout);
  return 0;
}

void PrintScaleMemory(const ScaleOptions& options) {
  const PageMemory ours = MemoryOf(options, L"ours");
  const PageMemory plain = MemoryOf(options, L"plain");
  std::printf("\nmemory per page, from %d to %d pages of distinct captions, each side in a process of its own\n\n",
              options.sizes.front(), options.sizes.back());
  std::vector<std::vector<std::string>> rows{{"per page", "ours", "plain", "ratio"}};
  const auto row = [&rows](const char* what, double o, double p, int decimals) {
    char a[32];
    char b[32];
    char r[32] = "-";
    std::snprintf(a, sizeof a, "%.*f", decimals, o);
    std::snprintf(b, sizeof b, "%.*f", decimals, p);
    // The ratio stays "-" when the plain figure is zero or negative, as it can be if memory
    // shrank; otherwise 3.0 against 1.5 prints "2.00".
    if (p > 0) std::snprintf(r, sizeof r, "%.2f", o / p);
    rows.push_back({what, a, b, r});
  };
  row("working set (KiB)", ours.workingSetKiB, plain.workingSetKiB, 2);
  row("private bytes (KiB)", ours.privateKiB, plain.privateKiB, 2);
  row("C++ heap (bytes)", ours.heapBytes, plain.heapBytes, 0);
  PrintTable(rows);
}

}  // namespace bench
