#pragma once
// Figures a test expects at the screen density its run is for, written out
// for each density instead of worked out with the code's own scaling, so
// that a scaling fault cannot agree with itself. 144 DPI is 1.5 times the
// layouts' 96, rounded half away from zero as Windows rounds.

#include <source_location>

namespace testing_support {

// The density this run is registered for (TABDOCK_EXPECT_DPI; the test
// program's main has checked that the screen runs at it), or 96 in a run by
// hand.
int RunDpi();

struct DensityFigure {
  int at96;
  int at144;
};

// The figure at RunDpi(). At a density the figure has no value for, the test
// fails at the caller's line.
int AtRunDpi(const DensityFigure& figure, std::source_location at = std::source_location::current());

}  // namespace testing_support
