/*
 * Starts the program for a test, drives its tab row by mouse and takes it down again. SetUp leaves
 * the main window shown with its messages handled, and the readers and click helpers work on that
 * window's page control. Clicks aim at the tab row's layout as it stands at that moment, so they
 * follow pages opened or closed before. Expected sizes come from a table of figures written out
 * for both densities, not from arithmetic.
 */
#include "ProgramFixture.h"

#include "tests/support/Density.h"

namespace program_test {

using testing_support::Centre;
using testing_support::ClickAt;
using testing_support::DensityFigure;

namespace {

// Every figure of the layouts that a test looks for, and every size it asks
// for, as {at 96 DPI, at 144 DPI}.
constexpr DensityFigure kLayoutFigures[] = {
    {-16, -24}, {3, 5},     {10, 15},   {26, 39},   {48, 72},    {72, 108},   {100, 150},  {121, 182},  {133, 200},
    {160, 240}, {170, 255}, {176, 264}, {183, 275}, {184, 276},  {258, 387},  {328, 492},  {344, 516},  {384, 576},
    {464, 696}, {487, 731}, {560, 840}, {602, 903}, {700, 1050}, {800, 1200}, {959, 1439}, {1200, 1800}};

}  // namespace

const ClassInfo TMissingLayoutForm::StaticClass{L"TMissingLayoutForm", &TForm::StaticClass,
                                                &ClassInfo::ConstructWith<TMissingLayoutForm>, nullptr};
const ClassInfo TFailingDockForm::StaticClass{L"TFailingDockForm", &TForm::StaticClass,
                                              &ClassInfo::ConstructWith<TFailingDockForm>, nullptr};
const ClassInfo TCursorProbeForm::StaticClass{L"TCursorProbeForm", &TForm::StaticClass,
                                              &ClassInfo::ConstructWith<TCursorProbeForm>, nullptr};

const PublishedTable& TFailingDockForm::Published() const {
  // Built on the first call and shared by all instances, so the reference returned stays valid.
  static const PublishedTable table =
      Publish<TFailingDockForm>().Handler(L"FailOnShow", &TFailingDockForm::FailOnShow).Table();
  return table;
}

void WithProgram::SetUp() {
  StartUp();
  // A fatal failure here skips the test body, but TearDown still runs and must cope with a null
  // Form_main.
  ASSERT_NE(Form_main, nullptr);
  Form_main->Show();
  SetForegroundWindow(Form_main->Handle());
  testing_support::Pump();
}

void WithProgram::TearDown() {
  EXPECT_TRUE(testing_support::NothingPending()) << "a scheduled answer never ran: its dialog never showed";
  // Cancelling comes after the check above, which would otherwise find nothing pending and pass
  // every time.
  testing_support::CancelPending();
  if (Form_main) Application->DestroyComponent(*Form_main);
  Form_main = nullptr;
  // Messages still queued are handled before the windows are counted.
  testing_support::Pump();
  EXPECT_EQ(Screen->CustomFormCount(), 0) << "a window outlived the main window";
  EXPECT_EQ(Screen->Cursor(), crDefault);
  // Application outlives the test, so a handler left set would carry over to the next one.
  Application->OnException = nullptr;
}

std::vector<std::wstring> WithProgram::Tabs() {
  std::vector<std::wstring> tabs;
  for (int i = 0; i < Pages().PageCount(); ++i) tabs.push_back(Pages().Pages(i)->Caption());
  return tabs;
}

TForm* WithProgram::WindowIn(TRzTabSheet* page) {
  // A null page ends the loop at once and gives nullptr, like a page without a form.
  for (int i = 0; page && i < page->ControlCount(); ++i) {
    if (page->Controls(i)->InheritsFrom(TForm::StaticClass)) return static_cast<TForm*>(page->Controls(i));
  }
  return nullptr;
}

std::vector<std::wstring> WithProgram::Windows() {
  std::vector<std::wstring> windows;
  for (int i = 0; i < Pages().PageCount(); ++i) {
    TForm* form = WindowIn(Pages().Pages(i));
    // A page without a window still gets an entry, so indexes match those of Tabs().
    windows.push_back(form ? form->Caption() : L"");
  }
  return windows;
}

void WithProgram::ClickTab(int index) { ClickAt(Strip(), Centre(Strip().Layout().Tab(index).caption)); }

void WithProgram::MiddleClickTab(int index) {
  const POINT tab = Centre(Strip().Layout().Tab(index).caption);
  testing_support::Press(Strip(), tab, tab, testing_support::MouseButton::Middle);
}

void WithProgram::ClickRowClose() { ClickAt(Strip(), Centre(Strip().Layout().rowClose)); }

void WithProgram::ClickActiveTabClose() {
  const StripLayout layout = Strip().Layout();
  // A failure leaves this helper only: the calling test goes on without the click.
  ASSERT_TRUE(layout.hasActiveClose);
  ClickAt(Strip(), Centre(layout.activeClose));
}

// Looks the value up exactly, sign included: at 144 DPI, 3 gives 5 and 959 gives 1439, halves
// being rounded up in the table.
int WithProgram::Scaled(int value, std::source_location at) {
  for (const DensityFigure& figure : kLayoutFigures) {
    if (figure.at96 == value) return testing_support::AtRunDpi(figure, at);
  }
  // Reported at the caller's line, where the unlisted figure is; the value then goes back
  // unscaled.
  ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << "the table of layout figures lacks " << value;
  return value;
}

}  // namespace program_test
