// A label with AutoSize takes the size its caption needs, however the caption
// changes.

#include <gtest/gtest.h>

#include "FormsFixture.h"
#include "forms/Label.h"

namespace forms_test {
namespace {

using namespace forms;

using Label = WithForms;

TEST_F(Label, AutoSizeFollowsTheCaptionHoweverItIsSet) {
  auto form = MakeUnowned<TTestForm>();
  TLabel& label = *form->Label1;
  // The width of the layout's two-character caption is the measure for the later steps.
  const int fromLayout = label.Width();
  EXPECT_GT(fromLayout, 0) << "the caption the layout gave it";

  label.SetCaption(L"标签标签标签标签");
  // Eight characters against two should come to about four times the width; asking for more than
  // three leaves room for padding and rounding.
  EXPECT_GT(label.Width(), fromLayout * 3) << "a longer caption widens it";

  label.HandleNeeded();
  label.SetCaption(L"标签");
  EXPECT_EQ(label.Width(), fromLayout) << "a shorter one narrows it, with its window made too";

  label.SetCaption(L"");
  EXPECT_EQ(label.Width(), 0) << "an empty caption takes no room";
  EXPECT_GT(label.Height(), 0) << "but keeps a line's height";

  // The width is 0 at this point, from the empty caption, so any resizing by the long caption
  // below would show.
  label.SetAutoSize(false);
  label.SetCaption(L"标签标签标签标签");
  EXPECT_EQ(label.Width(), 0) << "without AutoSize the size is the caller's";
}

}  // namespace
}  // namespace forms_test
