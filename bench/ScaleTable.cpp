// What the timed and the counted scale tables print alike.

#include <algorithm>
#include <cstdio>

#include "ScaleBench.h"

namespace bench {

std::string SizesHeading(const ScaleOptions& options) {
  std::vector<double> sizes(options.sizes.begin(), options.sizes.end());
  return PerSize(sizes, 0);
}

// Joins the figures with " / ". A negative figure means there is nothing to show and prints as
// "-": {1.5, -1} with one decimal gives "1.5 / -".
std::string PerSize(const std::vector<double>& figures, int decimals) {
  std::string text;
  for (const double figure : figures) {
    if (!text.empty()) text += " / ";
    char cell[32] = "-";
    if (figure >= 0) std::snprintf(cell, sizeof cell, "%.*f", decimals, figure);
    text += cell;
  }
  return text;
}

// The last figure over the first, so {2, 3, 8} gives 4. Fewer than two figures, a first one of
// zero or less, or a negative last one gives 0 instead of a division.
double Growth(const std::vector<double>& figures) {
  if (figures.size() < 2 || figures.front() <= 0 || figures.back() < 0) return 0;
  return figures.back() / figures.front();
}

// What a run's time is divided by: an AddAndCloseAll run of 5000 microseconds at 50 pages counts
// as 100 per page.
double PerRunDivisor(ScaleOperation operation, const ScaleCase& scale) {
  switch (operation) {
    case ScaleOperation::AddAndCloseAll: return scale.pages;
    case ScaleOperation::ReadAll: return ReaderCalls(scale);
    default: return 1;
  }
}

const char* SideName(int side) { return side == 0 ? "ours" : "plain"; }

void PrintTable(const std::vector<std::vector<std::string>>& rows) {
  std::vector<size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t i = 0; i < widths.size(); ++i) {
      // A row shorter than the widest one is filled up with empty cells.
      const std::string cell = i < rows[r].size() ? rows[r][i] : "";
      std::printf("| %-*s ", static_cast<int>(widths[i]), cell.c_str());
    }
    std::printf("|\n");
    if (r == 0) {
      // Two more dashes than the width, for the spaces around each cell.
      for (const size_t width : widths) std::printf("|%s", std::string(width + 2, '-').c_str());
      std::printf("|\n");
    }
  }
}

}  // namespace bench
