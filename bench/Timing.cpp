/*
 * Reads a millisecond clock and reduces samples to medians, with the lowest and highest block
 * beside them.
 */
#include "Timing.h"

#include <windows.h>

#include <algorithm>

namespace bench {

double Now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  // At 10,000,000 ticks a second, 25,000 ticks are 2.5 milliseconds.
  return static_cast<double>(t.QuadPart) * 1000.0 / frequency;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  // An even count averages the middle two: {4, 1, 3, 2} gives 2.5.
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

BlockFigures OfBlocks(const std::vector<double>& blockMedians) {
  if (blockMedians.empty()) return {0, 0, 0};
  const auto [low, high] = std::minmax_element(blockMedians.begin(), blockMedians.end());
  return {Median(blockMedians), *low, *high};
}

}  // namespace bench
