// Opening windows as pages: one page per class, the order of pages, the tab
// text, the busy cursor, the failure paths, and the dialog path.

#include <optional>

#include "ProgramFixture.h"
#include "forms/Handles.h"
#include "tests/support/GdiObjects.h"

namespace program_test {
namespace {

using testing_support::Click;
using testing_support::GdiObjectsInUse;
using testing_support::MessageBoxWatcher;
using testing_support::ModalForm;
using testing_support::PumpUntil;
using testing_support::WhenReady;

// The button is named by a pointer to member because the cases are made before any main window
// exists, and every test gets a new one. It is applied to Form_main inside the test body.
struct ButtonCase {
  const char* button;
  TButton* TForm_main::*field;
  const wchar_t* caption;
};

class ShowDockFormTwice : public WithProgram, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ShowDockFormTwice, GivesOnePageAndKeepsTheWindowsContents) {
  const ButtonCase& c = GetParam();
  TButton& button = *(Form_main->*c.field);
  Click(button);
  EXPECT_EQ(Tabs(), (std::vector<std::wstring>{L"导航", c.caption})) << "the tab shows the caption at once";
  EXPECT_EQ(Pages().ActivePageIndex(), 1);
  TForm* window = WindowIn(Pages().Pages(1));
  ASSERT_NE(window, nullptr);
  // The window is known here only as a TForm, so its field is found by component name; all three
  // window classes must keep an edit called Edit1.
  auto* edit = static_cast<TEdit*>(window->FindComponent(L"Edit1"));
  EXPECT_EQ(GetFocus(), edit->Handle()) << "the focus goes into the new window";
  // Text that no layout contains. A rebuilt window could happen to land at the old address, so the
  // pointer comparison below is backed by this text.
  edit->SetText(L"typed 文字");

  // Leaves the window's page first; otherwise the active index would already be 1 and the second
  // click would prove nothing about bringing it forward.
  Pages().SetActivePageIndex(0);
  Click(button);
  EXPECT_EQ(Tabs(), (std::vector<std::wstring>{L"导航", c.caption}));
  EXPECT_EQ(Pages().ActivePageIndex(), 1);
  EXPECT_EQ(WindowIn(Pages().Pages(1)), window) << "the same window";
  EXPECT_EQ(edit->Text(), L"typed 文字");
  EXPECT_EQ(GetFocus(), edit->Handle());
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ShowDockFormTwice,
                         ::testing::Values(ButtonCase{"Button1", &TForm_main::Button1, L"窗口一"},
                                           ButtonCase{"Button2", &TForm_main::Button2, L"窗口二"},
                                           ButtonCase{"Button3", &TForm_main::Button3, L"窗口三"}));

using ShowDockForm = WithProgram;

// Window two starts at index 2 of 0 to 3. Closing it moves window three down to 2, and the
// reopened page must come after that, at 3, not back in its old place.
TEST_F(ShowDockForm, AReopenedPageGoesToTheEndWithAFreshWindow) {
  Click(*Form_main->Button1);
  Click(*Form_main->Button2);
  Click(*Form_main->Button3);
  Open<TForm_two>()->Edit1->SetText(L"will be lost");
  ClickTab(2);
  ASSERT_EQ(Pages().ActivePageIndex(), 2);
  ClickRowClose();
  EXPECT_EQ(Tabs(), (std::vector<std::wstring>{L"导航", L"窗口一", L"窗口三"}));
  Click(*Form_main->Button2);
  EXPECT_EQ(Tabs(), (std::vector<std::wstring>{L"导航", L"窗口一", L"窗口三", L"窗口二"}));
  EXPECT_EQ(Pages().ActivePageIndex(), 3);
  EXPECT_EQ(Open<TForm_two>()->Edit1->Text(), L"窗口二") << "a new window starts from its layout";
  EXPECT_EQ(Open<TForm_two>()->Label1->Caption(), L"窗口二");
}

TEST_F(ShowDockForm, BringingAPageForwardWritesTheTabTextAgain) {
  Click(*Form_main->Button1);
  // Puts another page in front, so that the later click on Button1 has to bring window one
  // forward.
  Click(*Form_main->Button3);
  Open<TForm_one>()->SetCaption(L"改名的窗口");
  EXPECT_EQ(Tabs()[1], L"窗口一") << "the tab keeps its text until the page is brought forward";
  Click(*Form_main->Button1);
  EXPECT_EQ(Pages().ActivePageIndex(), 1);
  EXPECT_EQ(Tabs()[1], L"改名的窗口");
}

// The frame itself is the form's own (FormDockingTest).
TEST_F(ShowDockForm, ADockedWindowFillsItsPageWithoutAFrame) {
  Click(*Form_main->Button3);
  TForm_three* three = Open<TForm_three>();
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->Role(), TFormRole::Docked);
  EXPECT_EQ(three->Parent(), Pages().Pages(1));
  EXPECT_EQ(three->Owner(), Pages().Pages(1));
  EXPECT_EQ(Pages().Pages(1)->Owner(), &Pages());
  EXPECT_EQ(three->WindowState(), TWindowState::wsMaximized);
  EXPECT_EQ(three->Align(), TAlign::alClient);
  // Run before and after the main window is widened, to show that the fit is kept up and not just
  // set once. A client rectangle starts at 0,0, so its right and bottom are the page's width and
  // height.
  const auto fills = [&] {
    RECT page;
    GetClientRect(Pages().Pages(1)->Handle(), &page);
    EXPECT_EQ(three->Left(), 0);
    EXPECT_EQ(three->Top(), 0);
    EXPECT_EQ(three->Width(), page.right);
    EXPECT_EQ(three->Height(), page.bottom);
  };
  fills();
  Form_main->SetClientWidth(Form_main->ClientWidth() + Scaled(100));
  fills();
  // The controls keep their layout places; window three's field is the wide one.
  EXPECT_EQ(three->Edit1->Left(), Scaled(170));
  // Read after the widening, so these figures also show that the field and the button neither move
  // nor stretch with their form.
  EXPECT_EQ(three->Edit1->Top(), Scaled(133));
  EXPECT_EQ(three->Edit1->Width(), Scaled(183));
  EXPECT_EQ(three->Button1->Left(), Scaled(384));
  Click(*Form_main->Button1);
  EXPECT_EQ(Open<TForm_one>()->Edit1->Width(), Scaled(121));
  EXPECT_EQ(Open<TForm_one>()->Button1->Left(), Scaled(344));
}

TEST_F(ShowDockForm, TypedTextSurvivesSwitchingPages) {
  Click(*Form_main->Button1);
  TForm_one* one = Open<TForm_one>();
  one->Edit1->SetFocus();
  // Selects the whole text, so that typing replaces what the layout put there. The emoji typed
  // next takes two UTF-16 units, which must arrive as a pair.
  SendMessageW(one->Edit1->Handle(), EM_SETSEL, 0, -1);
  testing_support::TypeText(L"abc 汉字 \U0001F600");
  ASSERT_EQ(one->Edit1->Text(), L"abc 汉字 \U0001F600");
  Click(*Form_main->Button2);
  ClickTab(0);
  testing_support::PressKey(VK_TAB, true);  // Ctrl+Tab: back to window one
  EXPECT_EQ(Pages().ActivePageIndex(), 1);
  EXPECT_EQ(one->Edit1->Text(), L"abc 汉字 \U0001F600");
  EXPECT_EQ(GetFocus(), one->Edit1->Handle());
}

TEST_F(ShowDockForm, TheBusyCursorShowsWhileAWindowIsBuiltAndIsGoneAfterwards) {
  // The field is static and outlives a test; resetting it keeps a value from an earlier run from
  // passing for this one.
  TCursorProbeForm::cursorWhileBuilt = 12345;
  Form_main->ShowDockForm(TFormClass::Of<TCursorProbeForm>(), &Pages());
  EXPECT_EQ(TCursorProbeForm::cursorWhileBuilt, crHourGlass);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  Form_main->ShowDockForm(TFormClass::Of<TCursorProbeForm>(), &Pages());
  EXPECT_EQ(Screen->Cursor(), crDefault) << "after bringing it forward too";
}

// With openElsewhere false, the failed call builds the window itself and must destroy it. With
// true, the window was there before the call and must come through alive, with its old owner.
struct FailureCase {
  const char* what;
  TFormClass type;
  const wchar_t* message;
  bool openElsewhere;  // a window of the class is already open outside the page control
};

class ShowDockFormFailure : public WithProgram, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ShowDockFormFailure, LeavesThePagesAsTheyWereLeaksNothingAndReachesTheDefaultHandler) {
  const FailureCase& c = GetParam();
  Click(*Form_main->Button1);
  Click(*Form_main->Button2);
  // Window two's page, at index 2, was the active one. Choosing the middle page tells a real
  // return to it from a fall back to the first or the last page.
  Pages().SetActivePageIndex(1);
  // Built, with its window made, but not shown yet: showing it in its page is what fails.
  TForm* elsewhere = c.openElsewhere ? &c.type.Create(*Application) : nullptr;
  // Tells whether the window still exists without touching it, since the raw pointer would dangle
  // if a failure destroyed it. Empty in the cases without such a window.
  std::optional<LifeWatch> elsewhereAlive;
  if (elsewhere) {
    elsewhereAlive = elsewhere->Watch();
    // Makes the native window before the counts below are taken; made later, during docking, it
    // would look like a leak.
    elsewhere->HandleNeeded();
  }
  const std::vector<std::wstring> before = Tabs();
  const int forms = Screen->CustomFormCount();
  // Fails from inside a real click, so the exception travels out through the button's handler to
  // the program's default handler, which shows the box.
  Form_main->Button3->OnClick = [&](TObject*) { Form_main->ShowDockForm(c.type, &Pages()); };

  MessageBoxWatcher boxes;
  const size_t windows = CountThreadWindows();
  const long gdi = GdiCounter::Live();
  constexpr int kTries = 30;
  // Wine makes the message box's fonts and icons with the first box and
  // keeps them, and its cache of device contexts grows over the first few
  // (measured: settled by the fifth failure). The process's own count is
  // taken once that has settled, and read again after the last failure.
  constexpr int kSettled = 10;
  long systemGdi = 0;
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    Click(*Form_main->Button3);
    // The watcher's list grows by one box per failure, so attempt 7 waits for the seventh.
    // Stopping here otherwise keeps back() from reading an old box or an empty list.
    ASSERT_TRUE(PumpUntil([&] { return boxes.Seen().size() == static_cast<size_t>(attempt); })) << "the error is shown";
    EXPECT_EQ(boxes.Seen().back().text, c.message);
    EXPECT_EQ(boxes.Seen().back().title, Application->Title());
    EXPECT_EQ(Tabs(), before) << "no empty page is left behind";
    EXPECT_EQ(Pages().ActivePageIndex(), 1) << "the page that was active is active again";
    EXPECT_EQ(Screen->CustomFormCount(), forms) << "the half-built window is gone, the one open elsewhere stays";
    EXPECT_EQ(Screen->Cursor(), crDefault);
    if (elsewhere) {
      // Has to be fatal: the next lines use the pointer, which is valid only while the window
      // lives.
      ASSERT_TRUE(elsewhereAlive->Alive()) << "the window open elsewhere went with the page";
      EXPECT_EQ(elsewhere->Owner(), Application) << "handed back to its owner";
      EXPECT_EQ(elsewhere->Parent(), nullptr);
      EXPECT_FALSE(GetWindowLongW(elsewhere->Handle(), GWL_STYLE) & WS_CHILD) << "a window of its own again";
    }
    // Every failure, the first included, leaves the counts as they were.
    EXPECT_EQ(CountThreadWindows(), windows) << "native windows leaked by failure " << attempt;
    EXPECT_EQ(GdiCounter::Live(), gdi) << "GDI objects of the library's wrappers leaked by failure " << attempt;
    // Twenty more failures follow this reading, so an object lost in each would show as a rise of
    // 20.
    if (attempt == kSettled) systemGdi = GdiObjectsInUse();
    // The counts are compared with one fixed baseline, so a single leak would be reported again by
    // each later attempt.
    if (HasFailure()) break;
  }
  // After an early break, say at attempt 3, systemGdi is still 0 and the comparison would mean
  // nothing.
  if (!HasFailure()) {
    EXPECT_EQ(GdiObjectsInUse(), systemGdi)
        << "GDI objects of the process leaked by failures " << kSettled + 1 << " to " << kTries;
  }

  // The program goes on working.
  Click(*Form_main->Button1);
  EXPECT_EQ(Pages().ActivePageIndex(), 1);
  // Puts the button's normal handler back, to show that window three can still open after the
  // failures.
  Form_main->Button3->OnClick = [](TObject* sender) { Form_main->Button3Click(sender); };
  Click(*Form_main->Button3);
  EXPECT_EQ(Tabs().back(), L"窗口三");
  // The application owns this window, so destroying the main window does not take it along, and
  // TearDown would count it as left over.
  if (elsewhere) Application->DestroyComponent(*elsewhere);
}

// The last two cases share a class and a message but differ in path: one builds the window for the
// page, the other takes over a window that already exists.
INSTANTIATE_TEST_SUITE_P(Failures, ShowDockFormFailure,
                         ::testing::Values(FailureCase{"missing layout", TFormClass::Of<TMissingLayoutForm>(),
                                                       L"Resource TMissingLayoutForm not found", false},
                                           FailureCase{"docking fails", TFormClass::Of<TFailingDockForm>(),
                                                       L"docking failed: 无法停靠", false},
                                           FailureCase{"docking a window open elsewhere fails",
                                                       TFormClass::Of<TFailingDockForm>(), L"docking failed: 无法停靠",
                                                       true}));

TEST_F(ShowDockForm, AWindowOpenElsewhereIsDockedIntoANewPageWithItsContents) {
  TForm& floating = TFormClass::Of<TForm_two>().Create(*Application);
  // Differs from the layout's own text, so finding it after docking proves that the window was
  // moved and not built anew.
  static_cast<TForm_two&>(floating).Edit1->SetText(L"kept");
  floating.Show();
  Click(*Form_main->Button2);
  EXPECT_EQ(Tabs(), (std::vector<std::wstring>{L"导航", L"窗口二"}));
  EXPECT_EQ(WindowIn(Pages().Pages(1)), &floating);
  EXPECT_EQ(floating.Owner(), Pages().Pages(1)) << "the page owns it now, as a new window";
  EXPECT_EQ(static_cast<TForm_two&>(floating).Edit1->Text(), L"kept");
  EXPECT_TRUE(GetWindowLongW(floating.Handle(), GWL_STYLE) & WS_CHILD);
  // The page owns the window by now, so closing the page must destroy it, although the application
  // owned it at first.
  ClickRowClose();
  EXPECT_EQ(Open<TForm_two>(), nullptr);
}

TEST_F(ShowDockForm, WithoutAPageControlTheWindowOpensAsADialogOverTheMainWindow) {
  bool centred = false;
  bool modal = false;
  // Has to be set up before ShowDockForm: without a page control that call returns only once the
  // dialog is closed, so the checks run while it is still waiting. Both flags start as false, so
  // an answer that never runs fails the test.
  WhenReady([] { return ModalForm() != nullptr; },
            [&] {
              TForm* dialog = ModalForm();
              // A disabled main window is the sign that the dialog is modal.
              modal = dialog->InheritsFrom(TForm_two::StaticClass) && !IsWindowEnabled(Form_main->Handle());
              RECT main;
              RECT box;
              GetWindowRect(Form_main->Handle(), &main);
              GetWindowRect(dialog->Handle(), &box);
              // Left plus right is twice the centre, so a difference of 2 allows the centres to
              // lie one pixel apart. A main window from 100 to 901 and a box from 300 to 700 give
              // 1001 and 1000, which passes.
              centred = std::abs((main.left + main.right) - (box.left + box.right)) <= 2 &&
                        std::abs((main.top + main.bottom) - (box.top + box.bottom)) <= 2;
              // Ends the modal wait; without it the ShowDockForm call below would not return.
              testing_support::ClickCloseBox(*dialog);
            });
  const int forms = Screen->CustomFormCount();
  Form_main->ShowDockForm(TFormClass::Of<TForm_two>(), nullptr);
  EXPECT_TRUE(modal);
  EXPECT_TRUE(centred);
  EXPECT_EQ(Screen->CustomFormCount(), forms) << "the dialog is destroyed";
  EXPECT_EQ(Tabs(), (std::vector<std::wstring>{L"导航"}));
  EXPECT_TRUE(IsWindowEnabled(Form_main->Handle()));
}

}  // namespace
}  // namespace program_test
