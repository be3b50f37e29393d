// The widths of a row's tabs and the places kept with them, against the
// plain sums they stand for: whatever tabs come, go or change, and whatever
// cap the row puts on them, each place is the sum of the widths before it,
// and the tab found at a place is the one whose span holds it.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tabs/TabWidths.h"

namespace tabs_test {
namespace {

using tabs::TabWidths;

// What the places must be: the widths, cut to the cap, added up one by one.
void ExpectSameAs(const TabWidths& row, const std::vector<int>& model, int cap) {
  ASSERT_EQ(row.Count(), static_cast<int>(model.size()));
  int offset = 0;
  for (int i = 0; i < row.Count(); ++i) {
    const int width = std::min(model[static_cast<size_t>(i)], cap);
    ASSERT_EQ(row.Offset(i, cap), offset) << "tab " << i << ", cap " << cap;
    ASSERT_EQ(row.Width(i, cap), width) << "tab " << i << ", cap " << cap;
    if (width > 0) {
      EXPECT_EQ(row.IndexAt(offset, cap), i) << "the first pixel of tab " << i;
      EXPECT_EQ(row.IndexAt(offset + width - 1, cap), i) << "the last pixel of tab " << i;
    }
    offset += width;
  }
  EXPECT_EQ(row.Total(cap), offset);
  EXPECT_EQ(row.IndexAt(offset, cap), -1) << "past the last tab";
  EXPECT_EQ(row.IndexAt(-1, cap), -1) << "before the first";
}

TEST(TabWidths, PlacesStayTheSumsOfTheWidthsBeforeThemWhateverChanges) {
  std::mt19937 random(2024);
  TabWidths row;
  std::vector<int> model;
  for (int step = 0; step < 3000; ++step) {
    const int what = static_cast<int>(random() % 10);
    const int count = static_cast<int>(model.size());
    const int width = 40 + static_cast<int>(random() % 200);
    if (what < 4 || count == 0) {
      // Mostly at the end, as pages come; now and then in between.
      const int at = what == 0 ? static_cast<int>(random() % (count + 1)) : count;
      row.Insert(at, width);
      model.insert(model.begin() + at, width);
    } else if (what < 7) {
      // Mostly the last, as pages are closed; now and then any.
      const int at = what == 4 ? static_cast<int>(random() % count) : count - 1;
      row.Erase(at);
      model.erase(model.begin() + at);
    } else {
      const int at = static_cast<int>(random() % count);
      row.Set(at, width);
      model[static_cast<size_t>(at)] = width;
    }
    // After every change, as the row asks: the same cap as before.
    ExpectSameAs(row, model, INT_MAX);
    if (HasFailure()) return;
    // Now and then, caps of a row narrower than its widest tab.
    if (step % 50 == 0) {
      for (const int cap : {300, 239, 120, 40, INT_MAX}) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        ExpectSameAs(row, model, cap);
      }
    }
  }
  // The widest tab gone: a cap between it and the next widest cuts nothing now.
  TabWidths two;
  two.Insert(0, 100);
  two.Insert(1, 200);
  EXPECT_EQ(two.Total(150), 250);
  two.Erase(1);
  EXPECT_EQ(two.Total(150), 100);
  two.Assign({80, 90, 100});
  ExpectSameAs(two, {80, 90, 100}, 85);
}

}  // namespace
}  // namespace tabs_test
