#pragma once
// The fixture of the in-process program tests: the program starts through
// its real start-up path, and every test drives it with real messages.

#include <gtest/gtest.h>

#include <source_location>
#include <string>
#include <vector>

#include "StartUp.h"
#include "Unit_main.h"
#include "Unit_one.h"
#include "Unit_three.h"
#include "Unit_two.h"
#include "forms/Application.h"
#include "forms/Exceptions.h"
#include "forms/Screen.h"
#include "tabs/TabStrip.h"
#include "tests/support/Pump.h"
#include "tests/support/ThreadWindows.h"

namespace program_test {

using namespace forms;
using namespace tabs;
using testing_support::CountThreadWindows;

// Windows that only the tests open.
class TMissingLayoutForm : public TForm {
 public:
  FORMS_CLASS_INFO
  using TForm::TForm;
};

class TFailingDockForm : public TForm {
 public:
  FORMS_CLASS_INFO
  using TForm::TForm;
  void FailOnShow(TObject*) { throw Exception(L"docking failed: 无法停靠"); }
  const PublishedTable& Published() const override;
};

class TCursorProbeForm : public TForm {
 public:
  FORMS_CLASS_INFO
  using TForm::TForm;
  static inline TCursor cursorWhileBuilt = 12345;

 protected:
  void AfterConstruction() override {
    cursorWhileBuilt = Screen->Cursor();
    TForm::AfterConstruction();
  }
};

class WithProgram : public ::testing::Test {
 public:
  // The running program, as the user sees it.
  static TRzPageControl& Pages() { return *Form_main->RzPageControl1; }
  static TTabStrip& Strip() { return Pages().Strip(); }
  // The tabs' texts, in order.
  static std::vector<std::wstring> Tabs();
  // Each page's window caption ("" for a page without one), in order.
  static std::vector<std::wstring> Windows();
  // The window docked in a page, or null.
  static TForm* WindowIn(TRzTabSheet* page);
  template <class T>
  static T* Open() {
    for (int i = 0; i < Screen->CustomFormCount(); ++i) {
      if (Screen->CustomForms(i)->InheritsFrom(T::StaticClass)) return static_cast<T*>(Screen->CustomForms(i));
    }
    return nullptr;
  }
  static void ClickTab(int index);
  static void MiddleClickTab(int index);
  static void ClickRowClose();
  static void ClickActiveTabClose();
  // A figure of the layouts (at 96 DPI) at the density of this run, from a
  // table of figures written out per density.
  static int Scaled(int value, std::source_location at = std::source_location::current());

 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace program_test
