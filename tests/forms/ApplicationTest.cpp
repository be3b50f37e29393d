// The application object: its default exception handler (whatever a
// handler throws is shown in an error box titled with the application's
// title, and the program goes on) and that title.

#include <stdexcept>

#include "FormsFixture.h"

namespace forms_test {
namespace {

using testing_support::Click;
using testing_support::MessageBoxWatcher;

// One kind of thrown value and the text its error box must show. The throw is wrapped in a
// function because the rows throw unrelated types, one of them a plain int.
struct Thrown {
  const char* what;
  std::function<void()> raise;
  const wchar_t* message;
};

// Joins the forms fixture to a parameter, so each row runs as a test of its own.
class ApplicationObject : public WithForms, public ::testing::WithParamInterface<Thrown> {};

TEST_P(ApplicationObject, ShowsTheMessageInAnErrorBoxAndTheProgramGoesOn) {
  const Thrown& thrown = GetParam();
  auto form = MakeUnowned<TTestForm>();
  form->Show();
  int calls = 0;
  form->onAction = [&](TObject*) {
    ++calls;
    thrown.raise();
  };
  // Made before the first click, so that the box is already watched for when it comes up.
  MessageBoxWatcher boxes;
  Click(*form->ActionButton);
  // Must hold before the first entry is read below.
  ASSERT_TRUE(testing_support::PumpUntil([&] { return boxes.Seen().size() == 1; }));
  EXPECT_EQ(boxes.Seen()[0].title, Application->Title());
  EXPECT_EQ(boxes.Seen()[0].text, thrown.message);

  // Still working: the same button reaches its handler again.
  Click(*form->ActionButton);
  // The boxes seen add up, so the second click has to bring the count to two.
  ASSERT_TRUE(testing_support::PumpUntil([&] { return boxes.Seen().size() == 2; }));
  EXPECT_EQ(calls, 2);
  form->Edit1->SetText(L"still here");
  EXPECT_EQ(form->Edit1->Text(), L"still here");
}

// The standard exception carries UTF-8 bytes: E5 85 A8 has to come out as the single character 全.
// Running out of memory and throwing an int are each expected to give a fixed text.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ApplicationObject,
    ::testing::Values(Thrown{"library exception", [] { throw Exception(L"打不开 \U0001F600"); }, L"打不开 \U0001F600"},
                      Thrown{"standard exception", [] { throw std::runtime_error("disk \xE5\x85\xA8 full"); },
                             L"disk 全 full"},
                      Thrown{"out of memory", [] { throw std::bad_alloc(); }, L"Out of memory"},
                      Thrown{"anything else", [] { throw 42; }, L"Unknown error"}));

using ApplicationOnException = WithForms;

// With the event set, the handler gets the error as an exception pointer, from which the message
// is read, and no box may appear.
TEST_F(ApplicationOnException, OnExceptionReceivesTheErrorInsteadOfTheBox) {
  auto form = MakeUnowned<TTestForm>();
  form->Show();
  form->onAction = [](TObject*) { throw EInvalidOperation(L"hooked"); };
  std::wstring received;
  Application->OnException = [&](const std::exception_ptr& error) { received = ExceptionMessage(error); };
  MessageBoxWatcher boxes;
  Click(*form->ActionButton);
  // The absence of a box can't be waited for as a condition, so messages are pumped for a while to
  // give a late one time to show up.
  testing_support::PumpFor(100);
  EXPECT_EQ(received, L"hooked");
  EXPECT_TRUE(boxes.Seen().empty());
}

// Depends on the name of the test program itself: renaming the executable means changing this
// text.
TEST(ApplicationTitle, IsTheExecutableNameWithoutExtension) { EXPECT_EQ(Application->Title(), L"forms_tests"); }

}  // namespace
}  // namespace forms_test
