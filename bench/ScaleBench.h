#pragma once
// The scale benchmark: the operations of ScaleOperations.h at several
// numbers of pages, on tabdock and on the plain peer. Timed, the two sides
// take turns in short blocks as in the rest of the benchmark; counted, the
// round trips to the Wine server and the messages of each run. Each table
// gives, per operation, every side's figure at each number of pages, and
// how much it grew from the smallest number to the largest.

#include <string>
#include <vector>

#include "ScaleOperations.h"
#include "Side.h"

namespace bench {

struct ScaleOptions {
  std::vector<int> sizes;  // numbers of pages, smallest first
  int blocks = 5;          // timed blocks per operation, side and size
  int runs = 5;            // runs per timed block (one for whole-row operations)
  int countRuns = 3;       // counted runs per operation, side and size
  std::wstring self;       // this program, run again for the memory figures
};

// Times every operation at every size and caption kind, then the memory per
// page (in processes of their own), and prints the tables.
void TimeScale(Side& ours, Side& plain, const ScaleOptions& options);
// Counts them (under a tracing server; see ServerRequests.h) and prints the tables.
void CountScale(Side& ours, Side& plain, const ScaleOptions& options, const std::wstring& trace);

// --- shared by both -----------------------------------------------------------------

// The sizes in a table's heading: "10 / 100 / 1000".
std::string SizesHeading(const ScaleOptions& options);
// A figure per size, "a / b / c", with this many decimals; "-" where missing.
std::string PerSize(const std::vector<double>& figures, int decimals);
// The last figure over the first, or 0 when there is none.
double Growth(const std::vector<double>& figures);
// The operation's figures become per call or per page where one run does
// the work n times (see WholeRow): this is what one run is divided by.
double PerRunDivisor(ScaleOperation operation, const ScaleCase& scale);
// "ours" or "plain": sides are numbered 0 and 1 in the tables.
const char* SideName(int side);
// Prints rows of cells as a table, the first row its heading.
void PrintTable(const std::vector<std::vector<std::string>>& rows);

// The memory per page of one side, each side in a process of its own
// (ScaleMemory.cpp): run as `bench --scale-memory ours|plain --scale-sizes
// ...`, this program builds the smallest and the largest row and writes the
// difference per page.
int WriteScaleMemory(const std::wstring& side, const ScaleOptions& options);
void PrintScaleMemory(const ScaleOptions& options);

}  // namespace bench
