// Scaling: layouts are written at 96 DPI and forms come out at the density
// of the screen. This file runs at 96, 144 and 192 DPI (TABDOCK_EXPECT_DPI
// says which); the last test moves a form between densities itself.

#include <cstdlib>
#include <optional>
#include <string>

#include "FormsFixture.h"
#include "forms/Dpi.h"

namespace forms_test {
namespace {

// Without the variable the run counts as 96 DPI. Text that is not a number gives 0, which no
// form's density will match.
int ExpectedDpi() {
  const char* value = std::getenv("TABDOCK_EXPECT_DPI");
  return value ? std::atoi(value) : 96;
}

using Dpi = WithForms;

// At the screen's density, and at densities faked in-process (0: none faked).
class DpiLayout : public WithForms, public ::testing::WithParamInterface<int> {};

// Figures from the layout, multiplied by the density over 96, must match what the finished form
// reports.
TEST_P(DpiLayout, LayoutFiguresAreScaledToTheScreenDensity) {
  const int faked = GetParam();
  const int dpi = faked > 0 ? faked : ExpectedDpi();
  // Held in an optional so that it exists only for a faked density. It has to be in place before
  // the form is made and, being declared first, it outlasts the form.
  std::optional<DensityOverride> density;
  if (faked > 0) density.emplace(faked);
  auto form = MakeUnowned<TTestForm>();
  ASSERT_EQ(form->Dpi(), dpi) << "the Wine prefix runs at another density";
  // MulDiv rounds to the nearest whole number instead of cutting off: at 120 DPI a font height of
  // -11 becomes -13.75 and so -14, and a width of 121 becomes 151.25 and so 151.
  const auto at = [dpi](int value) { return MulDiv(value, dpi, 96); };

  EXPECT_EQ(form->ClientWidth(), at(400));
  EXPECT_EQ(form->ClientHeight(), at(300));
  EXPECT_EQ(form->Edit1->Left(), at(60));
  EXPECT_EQ(form->Edit1->Top(), at(16));
  EXPECT_EQ(form->Edit1->Width(), at(121));
  EXPECT_EQ(form->Edit1->Height(), at(21));
  EXPECT_EQ(form->OkButton->Width(), at(75)) << "default sizes scale too";
  EXPECT_EQ(form->Font().Height(), at(-11));
  EXPECT_EQ(form->Status->Font().Height(), at(-16));
  EXPECT_EQ(form->Status->Margins().Left, at(8));
  // Its bottom edge stays a scaled margin of 4 above the form's, so alignment has to use scaled
  // margins too.
  const RECT status = form->Status->BoundsRect();
  EXPECT_EQ(status.bottom, form->ClientHeight() - at(4));

  // The window's real font is the scaled one.
  LOGFONTW font{};
  // Asks the edit window itself which font it draws with, as the Font property could be right
  // while the window still had an old one.
  const auto handle = reinterpret_cast<HFONT>(SendMessageW(form->Edit1->HandleNeeded(), WM_GETFONT, 0, 0));
  ASSERT_TRUE(GetObjectW(handle, sizeof font, &font));
  EXPECT_EQ(font.lfHeight, at(-11));
}

INSTANTIATE_TEST_SUITE_P(Densities, DpiLayout, ::testing::Values(0, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& row) {
                           // Test names must be unique and made of letters and digits, so 0 gets a
                           // word and 120 becomes Faked120.
                           return row.param == 0 ? std::string("TheScreens") : "Faked" + std::to_string(row.param);
                         });

// Scaling starts from the current figures, not from the layout. At 144 DPI the edit's width of 121
// is 181.5, rounded to 182, and doubling must give 364, where the layout scaled straight to 288
// DPI would give 363.
TEST_F(Dpi, MovingToAnotherDensityRescalesGeometryAndFonts) {
  auto form = MakeUnowned<TTestForm>();
  const int from = form->Dpi();
  const int to = from * 2;
  // These are read before the message is sent, since the same calls return the new figures
  // afterwards.
  const int clientWidth = form->ClientWidth();
  const int editLeft = form->Edit1->Left();
  const int editWidth = form->Edit1->Width();
  const int fontHeight = form->Font().Height();
  const int statusFont = form->Status->Font().Height();
  const int statusMargin = form->Status->Margins().Right;
  RECT window;
  GetWindowRect(form->HandleNeeded(), &window);
  // The suggested window keeps its top left corner and doubles in width and height.
  RECT suggested{window.left, window.top, window.left + (window.right - window.left) * 2,
                 window.top + (window.bottom - window.top) * 2};
  // Sent, not posted, so the form has handled it when the call returns and the local rectangle is
  // still valid meanwhile.
  SendMessageW(form->Handle(), WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));

  EXPECT_EQ(form->Dpi(), to);
  EXPECT_EQ(form->Edit1->Dpi(), to);
  EXPECT_EQ(form->Edit1->Left(), editLeft * 2);
  EXPECT_EQ(form->Edit1->Width(), editWidth * 2);
  EXPECT_EQ(form->Font().Height(), fontHeight * 2);
  EXPECT_EQ(form->Edit1->Font().Height(), fontHeight * 2) << "ParentFont controls follow";
  EXPECT_EQ(form->Status->Font().Height(), statusFont * 2);
  EXPECT_EQ(form->Status->Margins().Right, statusMargin * 2);
  // The doubled size includes the window's frame, which need not double exactly, hence the few
  // pixels of slack.
  EXPECT_GE(form->ClientWidth(), clientWidth * 2 - 4);
  const RECT status = form->Status->BoundsRect();
  // Measured from the client width the form really got, so this check needs no slack.
  EXPECT_EQ(status.right, form->ClientWidth() - statusMargin * 2) << "aligned again at the new size";
}

}  // namespace
}  // namespace forms_test
