// The screen object's cursor, and the application's title.

#include "FormsTest.h"

namespace forms_test {
namespace {

using ScreenCursor = FormsTest;

TEST_F(ScreenCursor, TheBusyCursorShowsOverEveryWindowUntilReset) {
  auto form = MakeUnowned<TTestForm>();
  form->Show();
  const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(Screen->Cursor(), -11);
  EXPECT_EQ(GetCursor(), wait);
  // Standard controls and the library's own windows alike answer WM_SETCURSOR with it.
  for (HWND window : {form->Handle(), form->Edit1->Handle(), form->OkButton->Handle()}) {
    SetCursor(nullptr);
    EXPECT_TRUE(
        SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(GetCursor(), wait);
  }
  Screen->SetCursor(crDefault);
  EXPECT_EQ(Screen->Cursor(), 0);
  SetCursor(nullptr);
  SendMessageW(form->Edit1->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(form->Edit1->Handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM)) << "the field shows its own cursor again";
}

TEST(ApplicationTitle, IsTheExecutableNameWithoutExtension) { EXPECT_EQ(Application->Title(), L"forms_tests"); }

}  // namespace
}  // namespace forms_test
