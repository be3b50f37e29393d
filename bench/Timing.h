#pragma once
// The clock, and the figures of interleaved blocks: each block is a short
// run of one operation on one side; a block's figure is its median, and a
// side's figure is the median of its blocks' medians, with the spread
// between blocks beside it.

#include <vector>

namespace bench {

// Milliseconds from an arbitrary start.
double Now();

double Median(std::vector<double> values);

struct BlockFigures {
  double median;  // of the block medians
  double low;     // the lowest block median
  double high;    // the highest block median
};
BlockFigures OfBlocks(const std::vector<double>& blockMedians);

}  // namespace bench
