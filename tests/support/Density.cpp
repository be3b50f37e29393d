/*
 * Reads the run's density from the environment and picks the figure written for it.
 */
#include "Density.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace testing_support {

int RunDpi() {
  const char* value = std::getenv("TABDOCK_EXPECT_DPI");
  // Text that is no number gives 0, which AtRunDpi reports as a failure.
  return value ? std::atoi(value) : 96;
}

int AtRunDpi(const DensityFigure& figure, std::source_location at) {
  switch (RunDpi()) {
    case 96: return figure.at96;
    case 144: return figure.at144;
    default:
      ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << "no figure written for " << RunDpi() << " DPI";
      return figure.at96;
  }
}

}  // namespace testing_support
