/*
 * Starts the program before a test, takes it down afterwards, and lets the test read its tabs and
 * click its tab row in between. SetUp runs the start-up path and shows the main window. The
 * helpers reach the page control through Form_main, so they work only while that window lives, and
 * the clicks take their points from the strip's layout at the moment of the call. TearDown
 * destroys the main window first and then checks that no window or busy cursor is left over.
 */
#include "ProgramTest.h"

namespace program_test {

using testing_support::Centre;
using testing_support::ClickAt;

const ClassInfo TMissingLayoutForm::StaticClass{L"TMissingLayoutForm", &TForm::StaticClass,
                                                &ClassInfo::ConstructWith<TMissingLayoutForm>, nullptr};
const ClassInfo TFailingDockForm::StaticClass{L"TFailingDockForm", &TForm::StaticClass,
                                              &ClassInfo::ConstructWith<TFailingDockForm>, nullptr};
const ClassInfo TCursorProbeForm::StaticClass{L"TCursorProbeForm", &TForm::StaticClass,
                                              &ClassInfo::ConstructWith<TCursorProbeForm>, nullptr};

// The table is built on the first call and kept for the process, so the returned reference stays
// valid.
const PublishedTable& TFailingDockForm::Published() const {
  static const PublishedTable table =
      Publish<TFailingDockForm>().Handler(L"FailOnShow", &TFailingDockForm::FailOnShow).Table();
  return table;
}

void ProgramTest::SetUp() {
  StartUp();
  // A fatal failure here skips the test body but still runs TearDown, which is why that tests
  // Form_main for null.
  ASSERT_NE(Form_main, nullptr);
  Form_main->Show();
  SetForegroundWindow(Form_main->Handle());
  testing_support::Pump();
}

void ProgramTest::TearDown() {
  // Must come before CancelPending, which would drop the evidence.
  EXPECT_TRUE(testing_support::NothingPending()) << "a scheduled answer never ran: its dialog never showed";
  testing_support::CancelPending();
  if (Form_main) Application->DestroyComponent(*Form_main);
  Form_main = nullptr;
  testing_support::Pump();
  EXPECT_EQ(Screen->CustomFormCount(), 0) << "a window outlived the main window";
  EXPECT_EQ(Screen->Cursor(), crDefault);
  Application->OnException = nullptr;
}

std::vector<std::wstring> ProgramTest::Tabs() const {
  std::vector<std::wstring> tabs;
  for (int i = 0; i < Pages().PageCount(); ++i) tabs.push_back(Pages().Pages(i)->Caption());
  return tabs;
}

TForm* ProgramTest::WindowIn(TRzTabSheet* page) {
  for (int i = 0; page && i < page->ControlCount(); ++i) {
    if (page->Controls(i)->InheritsFrom(TForm::StaticClass)) return static_cast<TForm*>(page->Controls(i));
  }
  return nullptr;
}

std::vector<std::wstring> ProgramTest::Windows() const {
  std::vector<std::wstring> windows;
  for (int i = 0; i < Pages().PageCount(); ++i) {
    TForm* form = WindowIn(Pages().Pages(i));
    // A page without a window still adds an entry, so index i means the same page here and in
    // Tabs().
    windows.push_back(form ? form->Caption() : L"");
  }
  return windows;
}

void ProgramTest::ClickTab(int index) const {
  ClickAt(Strip(), Centre(Strip().Layout().tabs[static_cast<size_t>(index)].caption));
}

void ProgramTest::MiddleClickTab(int index) const {
  const POINT tab = Centre(Strip().Layout().tabs[static_cast<size_t>(index)].caption);
  testing_support::Press(Strip(), tab, tab, testing_support::MouseButton::Middle);
}

void ProgramTest::ClickRowClose() const { ClickAt(Strip(), Centre(Strip().Layout().rowClose)); }

void ProgramTest::ClickActiveTabClose() const {
  const StripLayout layout = Strip().Layout();
  // Leaves only this helper on failure; the calling test runs on.
  ASSERT_TRUE(layout.hasActiveClose);
  ClickAt(Strip(), Centre(layout.activeClose));
}

}  // namespace program_test
