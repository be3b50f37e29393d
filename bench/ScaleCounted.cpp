// The scale benchmark counted: the round trips to the Wine server of each
// run, read back from the server's trace, and then the messages, each in
// runs of their own (the counting hooks cost round trips).

#include <cstdio>
#include <map>

#include "MessageCounter.h"
#include "Operations.h"
#include "ScaleBench.h"
#include "ServerRequests.h"
#include "Timing.h"

namespace bench {
namespace {

// Names one cell of the results, such as "ours:add:distinct:100". The table rebuilds the same
// string to find what was counted, so both places must go through here.
std::string KeyOf(int side, ScaleOperation operation, const ScaleCase& scale) {
  return std::string(SideName(side)) + ":" + bench::KeyOf(operation) + ":" + bench::KeyOf(scale.captions) + ":" +
         std::to_string(scale.pages);
}

// Runs an operation `runs` times on one side; `count` starts counting and
// returns what stops it.
template <typename Count>
void CountRuns(Side& side, ScaleOperation operation, const ScaleCase& scale, ScaleState& state, int runs, Count count) {
  // Prepare and Check stay outside the counted stretch. The pump stays inside, so that messages
  // the operation leaves waiting are charged to it.
  for (int i = 0; i < runs; ++i) {
    Prepare(side, operation, scale, state);
    auto stop = count();
    const ScaleOutcome expected = Run(side, operation, scale, state);
    side.Pump();
    stop();
    Check(side, operation, scale, state, expected);
  }
}

double MedianOf(const std::vector<int>& counts) {
  // Also catches a key that was never counted, for which the map lookup makes an empty list.
  if (counts.empty()) Abort("no counted runs");
  return Median(std::vector<double>(counts.begin(), counts.end()));
}

}  // namespace

void CountScale(Side& ours, Side& plain, const ScaleOptions& options, const std::wstring& trace) {
  Side* sides[2] = {&ours, &plain};
  // Messages per run, by key.
  std::map<std::string, std::vector<int>> messages;
  for (const Captions captions : kCaptions) {
    // One state per operation and side, kept from size to size because its run number decides the
    // direction of operations that take turns. With three counted runs, the unseen run is number 0
    // and the first counted ones are 1, 2 and 3.
    ScaleState states[std::size(kScaleOperations)][2];
    // Settle only adds and closes pages and never renames them, so rows left from the previous
    // caption kind must be emptied first.
    for (Side* side : sides) side->CloseAll();
    for (const int pages : options.sizes) {
      const ScaleCase scale{captions, pages};
      for (int s = 0; s < 2; ++s) {
        Activate(*sides[s]);
        for (const ScaleOperation operation : kScaleOperations) {
          if (s == 1 && !BothSides(operation)) continue;
          ScaleState& state = states[static_cast<int>(operation)][s];
          // A whole-row operation already repeats its work for each page within one run, so a
          // single run is enough.
          const int runs = WholeRow(operation) ? 1 : options.countRuns;
          // Once unseen, so that first-time costs are not counted.
          CountRuns(*sides[s], operation, scale, state, 1, [] { return [] {}; });
          const std::string key = KeyOf(s, operation, scale);
          // Every run opens and closes its own stretch under the same key, which gives the median
          // one entry per run.
          CountRuns(*sides[s], operation, scale, state, runs, [&] {
            BeginCount(key);
            return [] { EndCount(); };
          });
          MessageCounter counter;
          CountRuns(*sides[s], operation, scale, state, runs, [&] {
            counter.Start();
            return [&] { messages[key].push_back(counter.Stop()); };
          });
        }
      }
      std::fprintf(stderr, "scale: %s, %d pages counted\n", Describe(captions), pages);
    }
  }

  // Read only after all the runs, as one pass over the trace yields the figures for every key.
  const auto requests = CountRequests(trace);
  for (const Captions captions : kCaptions) {
    std::printf(
        "\nscale, %s: round trips to the Wine server and messages per run (per page added and closed, per "
        "screen-reader call; median of %d runs); growth from %d to %d pages\n\n",
        Describe(captions), options.countRuns, options.sizes.front(), options.sizes.back());
    const std::string sizes = SizesHeading(options);
    std::vector<std::vector<std::string>> rows{
        {"operation", "trips ours (" + sizes + ")", "trips plain", "messages ours", "messages plain"}};
    for (const ScaleOperation operation : kScaleOperations) {
      std::vector<std::string> row{Describe(operation)};
      // Round trips first, then messages, each for ours and then plain: this order must match the
      // heading's columns.
      for (const bool roundTrips : {true, false}) {
        for (int s = 0; s < 2; ++s) {
          std::vector<double> figures;
          for (const int pages : options.sizes) {
            const ScaleCase scale{captions, pages};
            const std::string key = KeyOf(s, operation, scale);
            // Stays at -1 where the plain side does not take part, and skips the division, so that
            // the cell counts as missing.
            double figure = -1;
            if (s == 0 || BothSides(operation)) {
              if (roundTrips) {
                const auto it = requests.find(key);
                if (it == requests.end()) Abort("the server trace has no counted runs of %s", key.c_str());
                figure = MedianOf(it->second);
              } else {
                figure = MedianOf(messages[key]);
              }
              figure /= PerRunDivisor(operation, scale);
            }
            figures.push_back(figure);
          }
          // Whole-row figures have been divided down to a page or a call and may be fractions, so
          // they keep two decimals.
          row.push_back(PerSize(figures, WholeRow(operation) ? 2 : 0));
        }
      }
      rows.push_back(row);
    }
    PrintTable(rows);
  }
  std::fflush(stdout);
}

}  // namespace bench
