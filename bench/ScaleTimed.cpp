// The scale benchmark timed: for each kind of caption and each number of
// pages, both sides take turns in blocks of each operation, who goes first
// changing from block to block, as in the rest of the benchmark.

#include <cstdio>
#include <map>

#include "ScaleBench.h"
#include "Timing.h"

namespace bench {
namespace {

double TimeBlock(Side& side, ScaleOperation operation, const ScaleCase& scale, ScaleState& state, int runs) {
  Activate(side);
  std::vector<double> samples;
  for (int i = 0; i < runs; ++i) {
    Prepare(side, operation, scale, state);
    const double start = Now();
    const ScaleOutcome expected = Run(side, operation, scale, state);
    side.Pump();
    samples.push_back(Now() - start);
    Check(side, operation, scale, state, expected);
  }
  return Median(samples);
}

// Microseconds per run (per page or call for whole-row operations), by
// operation, side and size: the median of the block medians, -1 where the
// side does not run the operation.
using Figures = std::map<std::pair<ScaleOperation, int>, std::vector<double>>;

Figures TimeCaptions(Side* sides[2], Captions captions, const ScaleOptions& options) {
  Figures figures;
  ScaleState states[std::size(kScaleOperations)][2];
  for (int s = 0; s < 2; ++s) sides[s]->CloseAll();
  for (const int pages : options.sizes) {
    const ScaleCase scale{captions, pages};
    std::map<std::pair<ScaleOperation, int>, std::vector<double>> blocks;
    // Warm up: every operation once on each side, so that first-time costs are not timed.
    for (int s = 0; s < 2; ++s) {
      for (const ScaleOperation operation : kScaleOperations) {
        if (s == 0 || BothSides(operation))
          TimeBlock(*sides[s], operation, scale, states[static_cast<int>(operation)][s], 1);
      }
    }
    for (int b = 0; b < options.blocks; ++b) {
      for (const ScaleOperation operation : kScaleOperations) {
        for (int turn = 0; turn < 2; ++turn) {
          const int s = (b + turn) % 2;
          if (s == 1 && !BothSides(operation)) continue;
          const int runs = WholeRow(operation) ? 1 : options.runs;
          const double median = TimeBlock(*sides[s], operation, scale, states[static_cast<int>(operation)][s], runs);
          blocks[{operation, s}].push_back(median * 1000.0 / PerRunDivisor(operation, scale));
        }
      }
    }
    for (const ScaleOperation operation : kScaleOperations) {
      for (int s = 0; s < 2; ++s) {
        const auto it = blocks.find({operation, s});
        figures[{operation, s}].push_back(it == blocks.end() ? -1.0 : OfBlocks(it->second).median);
      }
    }
    std::fprintf(stderr, "scale: %s, %d pages timed\n", Describe(captions), pages);
  }
  return figures;
}

void PrintTimes(Captions captions, const Figures& figures, const ScaleOptions& options) {
  std::printf(
      "\nscale, %s: microseconds per run (per page added and closed, per screen-reader call), median of %d "
      "block medians; ratio = ours / plain; growth from %d to %d pages\n\n",
      Describe(captions), options.blocks, options.sizes.front(), options.sizes.back());
  const std::string sizes = SizesHeading(options);
  std::vector<std::vector<std::string>> rows{
      {"operation", "ours (" + sizes + ")", "plain", "ratio", "ours growth", "plain growth"}};
  char text[32];
  for (const ScaleOperation operation : kScaleOperations) {
    const std::vector<double>& ours = figures.at({operation, 0});
    const std::vector<double>& plain = figures.at({operation, 1});
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size(); ++i) ratios.push_back(plain[i] > 0 ? ours[i] / plain[i] : -1.0);
    std::vector<std::string> row{Describe(operation), PerSize(ours, 1), PerSize(plain, 1), PerSize(ratios, 2)};
    std::snprintf(text, sizeof text, "%.2f", Growth(ours));
    row.emplace_back(text);
    std::snprintf(text, sizeof text, "%.2f", Growth(plain));
    row.emplace_back(BothSides(operation) ? text : "-");
    rows.push_back(row);
  }
  PrintTable(rows);
}

}  // namespace

void TimeScale(Side& ours, Side& plain, const ScaleOptions& options) {
  Side* sides[2] = {&ours, &plain};
  std::map<Captions, Figures> all;
  for (const Captions captions : kCaptions) all[captions] = TimeCaptions(sides, captions, options);
  for (const Captions captions : kCaptions) PrintTimes(captions, all[captions], options);
  if (!options.self.empty()) PrintScaleMemory(options);
  std::fflush(stdout);
}

}  // namespace bench
