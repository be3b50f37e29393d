#pragma once
// The form that hosts a page control in the tab pack's tests.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "forms/Edit.h"
#include "forms/Form.h"
#include "tabs/PageControl.h"
#include "tabs/TabSheet.h"
#include "tabs/TabStrip.h"
#include "tests/support/Pump.h"

namespace tabs_test {

using namespace forms;
using namespace tabs;

class THostForm : public TForm {
 public:
  FORMS_CLASS_INFO
  using TForm::TForm;

  TRzPageControl* Pages = nullptr;
  TRzTabSheet* Page0 = nullptr;
  TRzTabSheet* Page1 = nullptr;
  TRzTabSheet* Page2 = nullptr;
  TEdit* Edit1 = nullptr;
  TEdit* Edit2 = nullptr;

  // What PagesClose answers, and how often it was asked.
  std::function<bool(int activeIndex)> allowClose = [](int) { return true; };
  int closeQueries = 0;
  void PagesClose(TObject* sender, bool& allow);

  const PublishedTable& Published() const override;
};

using testing_support::MenuOnScreen;

// An item of a popup menu, as the user sees it.
struct MenuItem {
  std::wstring text;
  bool enabled;
  bool checked;
  bool operator==(const MenuItem&) const = default;
};
std::vector<MenuItem> ReadMenu(HWND menuWindow);
// Once a popup menu shows, in whatever loop runs it, reads it into `seen`
// (when given) and presses these keys in it, with no other key held (the
// keys that opened it are let go), as the user would.
void AnswerNextMenu(std::initializer_list<UINT> keys, std::vector<MenuItem>* seen = nullptr);

// Puts the real pointer in the screen's far corner, away from every test's
// window: where an earlier program left it, it would be a mouse that comes by.
void ParkPointer();

// A fixture: the host form, shown in front, destroyed after each test.
class WithHostForm : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TTabStrip& Strip() { return form->Pages->Strip(); }
  StripLayout Layout() { return Strip().Layout(); }
  // Appends pages captioned "Page number 3", "Page number 4" and so on.
  void AddPages(int count);
  // The tabs' captions, in order.
  std::vector<std::wstring> Captions() const;

  Owned<THostForm> form;
};

}  // namespace tabs_test
