// Modal forms: the result from each way of ending, the other windows
// disabled while the loop runs, and everything put back afterwards.

#include "FormsFixture.h"
#include "tests/support/OutOfMemory.h"

namespace forms_test {
namespace {

using testing_support::Click;
using testing_support::ClickCloseBox;
using testing_support::ModalForm;
using testing_support::WhenReady;

// One way to end a modal form. The function gets the dialog while its loop is running, and
// expected is both what ShowModal returns and what ModalResult holds afterwards.
struct Ending {
  const char* how;
  std::function<void(TTestForm&)> end;
  TModalResult expected;
};

class FormModalEnding : public WithForms, public ::testing::WithParamInterface<Ending> {};

// ShowModal does not return until the dialog ends, so the ending is scheduled beforehand and runs
// from inside the loop. The checks after the call then see the state the loop left behind.
TEST_P(FormModalEnding, GivesItsResultAndRestoresTheOtherWindows) {
  const Ending& ending = GetParam();
  auto opener = MakeUnowned<TTestForm>();
  opener->Show();
  opener->Edit1->SetFocus();
  auto dialog = MakeUnowned<TTestForm>();

  // Starts as false, so an action that never ran fails the check below just as an opener left
  // enabled would.
  bool openerDisabledDuringLoop = false;
  // The condition holds back the action until this very dialog is the modal form; run earlier, it
  // would find the opener still enabled.
  WhenReady([&] { return ModalForm() == dialog.get(); },
            [&] {
              // The opener has to be sampled here, before the dialog is ended, because it is
              // enabled again by the time ShowModal returns.
              openerDisabledDuringLoop = !IsWindowEnabled(opener->Handle());
              ending.end(*dialog);
            });
  const TModalResult result = dialog->ShowModal();

  EXPECT_EQ(result, ending.expected) << ending.how;
  EXPECT_EQ(dialog->ModalResult(), ending.expected);
  EXPECT_TRUE(openerDisabledDuringLoop);
  EXPECT_TRUE(IsWindowEnabled(opener->Handle()));
  EXPECT_FALSE(IsWindowVisible(dialog->Handle()));
  EXPECT_FALSE(dialog->Modal());
  EXPECT_EQ(GetFocus(), opener->Edit1->Handle()) << "the focus went back where it was";
}

INSTANTIATE_TEST_SUITE_P(Endings, FormModalEnding,
                         ::testing::Values(Ending{"button with mrOk", [](TTestForm& f) { Click(*f.OkButton); }, mrOk},
                                           Ending{"button with mrNo", [](TTestForm& f) { Click(*f.NoButton); }, mrNo},
                                           Ending{"title-bar close box", [](TTestForm& f) { ClickCloseBox(f); },
                                                  mrCancel},
                                           Ending{"a handler setting the result",
                                                  [](TTestForm& f) {
                                                    // The handler sets only the result and closes
                                                    // nothing itself: a result other than mrNone is
                                                    // enough to end the loop.
                                                    f.onAction = [&f](TObject*) { f.SetModalResult(mrRetry); };
                                                    Click(*f.ActionButton);
                                                  },
                                                  mrRetry}));

using FormModal = WithForms;

TEST_F(FormModal, AButtonWithoutResultLeavesTheLoopRunning) {
  auto dialog = MakeUnowned<TTestForm>();
  int clicks = 0;
  dialog->onAction = [&](TObject*) { ++clicks; };
  WhenReady([&] { return ModalForm() == dialog.get(); },
            [&] {
              Click(*dialog->ActionButton);
              // The loop reads the result only when it runs again, so the
              // result itself tells whether the click ends the dialog.
              EXPECT_EQ(dialog->ModalResult(), mrNone);
              // This second click is what lets ShowModal return; without it the loop would go on
              // running.
              Click(*dialog->OkButton);
            });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormModal, AVisibleFormCannotBeShownModally) {
  auto form = MakeUnowned<TTestForm>();
  form->Show();
  // The refusal comes as an exception before any loop starts, so no ending needs to be scheduled
  // here.
  EXPECT_THROW(form->ShowModal(), EInvalidOperation);
}

// Disabling the other windows lists each one first: with no memory for the
// list, the modal show fails with the error, and no window is left disabled.
TEST_F(FormModal, WithoutMemoryToListTheOtherWindowsFailsAndLeavesThemEnabled) {
  auto other = MakeUnowned<TTestForm>();
  other->Show();
  auto form = MakeUnowned<TTestForm>();
  // The window is made while memory is still to be had, so that the failure comes from the modal
  // show and not from creating the form's window.
  form->HandleNeeded();
  // The outcome is carried out of the block in a plain bool, so that no expectation, which may
  // allocate to report, runs under the memory shortage.
  bool outOfMemory = false;
  {
    const testing_support::OutOfMemory out;
    try {
      form->ShowModal();
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    }
  }
  EXPECT_TRUE(outOfMemory);
  EXPECT_TRUE(IsWindowEnabled(other->Handle()));
  EXPECT_FALSE(form->Modal());
}

// Quitting inside the loop must do two things: end the dialog with mrCancel, and leave a WM_QUIT
// with the same exit code for the loop outside. Here 5 goes in through PostQuitMessage and must
// come out in wParam.
TEST_F(FormModal, TheApplicationEndingEndsTheLoopAndKeepsTheQuitForTheOuterLoop) {
  auto dialog = MakeUnowned<TTestForm>();
  WhenReady([&] { return ModalForm() == dialog.get(); }, [] { PostQuitMessage(5); });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  MSG msg;
  // An ASSERT, because msg is uninitialised unless a message was found. PM_REMOVE also takes the
  // quit off the queue, so it does not reach the pumping in TearDown.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(FormModal, TheFormMayBeDestroyedWhileItsLoopRuns) {
  auto opener = MakeUnowned<TTestForm>();
  opener->Show();
  auto dialog = MakeUnowned<TTestForm>();
  // A raw pointer kept apart from dialog, which is null once the action resets it. After ShowModal
  // returns, shown dangles: only the returned result may be used, not the form.
  TTestForm* shown = dialog.get();
  WhenReady([&] { return ModalForm() == shown; }, [&] { dialog.reset(); });
  EXPECT_EQ(shown->ShowModal(), mrCancel);
  EXPECT_TRUE(IsWindowEnabled(opener->Handle()));
}

}  // namespace
}  // namespace forms_test
