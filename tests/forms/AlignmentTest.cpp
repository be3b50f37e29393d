// Where aligned controls go, without windows: each kind in its turn, margins
// kept clear, hidden and unaligned controls left alone, and a parent too
// small for what it holds.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "forms/Alignment.h"

namespace forms_test {
namespace {

using forms::AlignItem;
using forms::AlignRects;
using forms::TAlign;
using forms::TMargins;

// Margins that take no room, so the expected rectangles in most rows follow from the area and the
// control sizes alone.
constexpr TMargins kNone{0, 0, 0, 0};
constexpr TMargins kThree{3, 3, 3, 3};

// One layout to work out: the area to divide, the controls to place in it and where each should
// end up. The two lists run in parallel, so the rectangle at index i belongs to the control at
// index i, even where the controls are placed in another order.
struct AlignCase {
  const char* what;
  RECT area;
  std::vector<AlignItem> items;
  // An empty entry means the control must be given no rectangle, which differs from one with no
  // size.
  std::vector<std::optional<RECT>> expected;
};

// Each placed control takes its strip, margins included, from what is left of the area. In the
// page control row the bottom edge is 602 - 3 = 599 and the top 599 - 487 = 112, while its width
// of 289 is ignored. In the row with four different margins the left control ends at 1 + 20 = 21,
// and the right margin of 3 makes the client start at 24. In the last row nothing is clamped: the
// client's top is 100 and its bottom 80.
const AlignCase kCases[] = {
    {"a client control fills the area",
     {0, 0, 100, 80},
     {{TAlign::alClient, true, 5, 5, kNone}},
     {RECT{0, 0, 100, 80}}},
    {"the main window's page control: at the bottom, its height kept, 3 pixels clear all round",
     {0, 0, 959, 602},
     {{TAlign::alBottom, true, 289, 487, kThree}},
     {RECT{3, 112, 956, 599}}},
    {"each kind in its turn, whatever the order given: top, bottom, left, right, then client",
     {0, 0, 100, 80},
     {{TAlign::alClient, true, 1, 1, kNone},
      {TAlign::alLeft, true, 20, 1, kNone},
      {TAlign::alTop, true, 1, 10, kNone},
      {TAlign::alRight, true, 15, 1, kNone},
      {TAlign::alBottom, true, 1, 5, kNone}},
     {RECT{20, 10, 85, 75}, RECT{0, 10, 20, 75}, RECT{0, 0, 100, 10}, RECT{85, 10, 100, 75}, RECT{0, 75, 100, 80}}},
    {"two of a kind stack in the order given",
     {0, 0, 100, 80},
     {{TAlign::alTop, true, 1, 10, kNone}, {TAlign::alTop, true, 1, 20, kNone}},
     {RECT{0, 0, 100, 10}, RECT{0, 10, 100, 30}}},
    {"a control's own margins, each side its own, are taken from what is left",
     {0, 0, 100, 80},
     {{TAlign::alLeft, true, 20, 1, TMargins{1, 2, 3, 4}}, {TAlign::alClient, true, 1, 1, kNone}},
     {RECT{1, 2, 21, 76}, RECT{24, 0, 100, 80}}},
    {"a hidden control takes no room, and an unaligned one is left where it is",
     {0, 0, 100, 80},
     {{TAlign::alTop, false, 1, 10, kNone},
      {TAlign::alNone, true, 30, 30, kNone},
      {TAlign::alClient, true, 1, 1, kNone}},
     {std::nullopt, std::nullopt, RECT{0, 0, 100, 80}}},
    {"an area with an offset",
     {10, 20, 110, 100},
     {{TAlign::alRight, true, 30, 1, kNone}, {TAlign::alClient, true, 1, 1, kNone}},
     {RECT{80, 20, 110, 100}, RECT{10, 20, 80, 100}}},
    {"more than fits: the client gets what is left, nothing",
     {0, 0, 100, 80},
     {{TAlign::alTop, true, 1, 100, kNone}, {TAlign::alClient, true, 1, 1, kNone}},
     {RECT{0, 0, 100, 100}, RECT{0, 100, 100, 80}}},
};

TEST(Alignment, PlacesEachKindInItsTurnWithItsMargins) {
  for (const AlignCase& c : kCases) {
    const auto placed = AlignRects(c.area, c.items);
    // Stops the test on a mismatch, as the loop below uses one index for both lists.
    ASSERT_EQ(placed.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < placed.size(); ++i) {
      // Both must be present or both absent before either is dereferenced below.
      ASSERT_EQ(placed[i].has_value(), c.expected[i].has_value()) << c.what << ", control " << i;
      if (!placed[i]) continue;
      const RECT& got = *placed[i];
      const RECT& want = *c.expected[i];
      // All four edges must be equal, so the inverted rectangle of the last row is compared
      // exactly too.
      EXPECT_TRUE(EqualRect(&got, &want)) << c.what << ", control " << i << ": got " << got.left << "," << got.top
                                          << " " << got.right << "," << got.bottom;
    }
  }
}

}  // namespace
}  // namespace forms_test
