// Docking a form into another control: it loses its frame and gets it back
// when undocked, whenever its window is made; it goes with its owner.

#include <ostream>

#include "FormsFixture.h"
#include "forms/FormClass.h"

namespace forms_test {
namespace {

using FormDocking = WithForms;

TEST_F(FormDocking, ADockedFormGoesWithItsOwner) {
  auto host = MakeUnowned<TTestForm>();
  TForm& guest = TFormClass::Of<TTestForm>().Create(*host);
  guest.ManualDock(*host);
  const HWND guestWindow = guest.Handle();
  EXPECT_EQ(Screen->CustomFormCount(), 2);
  host.reset();
  EXPECT_FALSE(IsWindow(guestWindow));
  EXPECT_EQ(Screen->CustomFormCount(), 0);
}

struct FrameCase {
  const char* what;
  bool windowFirst;  // the window is made before the form docks
};

void PrintTo(const FrameCase& row, std::ostream* out) { *out << row.what; }

class FormDockingFrame : public WithForms, public testing::WithParamInterface<FrameCase> {};

// Docked, a form is a child without caption, sizing frame or taskbar button;
// undocked, it is a window of its own with the overlapped frame again.
TEST_P(FormDockingFrame, ADockedFormHasNoFrameAndGetsItBackWhenUndocked) {
  auto host = MakeUnowned<TTestForm>();
  auto guest = MakeUnowned<TTestForm>();
  host->HandleNeeded();
  if (GetParam().windowFirst) guest->HandleNeeded();
  guest->ManualDock(*host);
  guest->HandleNeeded();
  EXPECT_EQ(guest->Role(), TFormRole::Docked);
  EXPECT_EQ(guest->BorderStyle(), TBorderStyle::bsNone);
  const auto style = [&] { return static_cast<DWORD>(GetWindowLongW(guest->Handle(), GWL_STYLE)); };
  const auto exStyle = [&] { return static_cast<DWORD>(GetWindowLongW(guest->Handle(), GWL_EXSTYLE)); };
  EXPECT_EQ(GetParent(guest->Handle()), host->Handle());
  EXPECT_TRUE(style() & WS_CHILD);
  EXPECT_FALSE(style() & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_POPUP));
  EXPECT_FALSE(exStyle() & (WS_EX_APPWINDOW | WS_EX_WINDOWEDGE));
  EXPECT_TRUE(exStyle() & WS_EX_CONTROLPARENT) << "the dialog keys go through into its controls";

  const HWND window = guest->Handle();
  guest->SetParent(nullptr);
  EXPECT_EQ(guest->Handle(), window) << "the window survives";
  EXPECT_EQ(guest->Role(), TFormRole::TopLevel);
  EXPECT_EQ(guest->BorderStyle(), TBorderStyle::bsSizeable);
  EXPECT_EQ(GetAncestor(guest->Handle(), GA_PARENT), GetDesktopWindow());
  EXPECT_FALSE(style() & WS_CHILD);
  EXPECT_EQ(style() & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
}

INSTANTIATE_TEST_SUITE_P(Frames, FormDockingFrame,
                         testing::Values(FrameCase{"window made before docking", true},
                                         FrameCase{"window made once docked", false}));

}  // namespace
}  // namespace forms_test
