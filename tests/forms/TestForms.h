#pragma once
// Form classes for the library's tests.

#include <functional>

#include "forms/Button.h"
#include "forms/Edit.h"
#include "forms/Form.h"
#include "forms/Label.h"

namespace forms_test {

using namespace forms;

class TTestForm : public TForm {
 public:
  FORMS_CLASS_INFO
  using TForm::TForm;

  TLabel* Label1 = nullptr;
  TEdit* Edit1 = nullptr;
  TButton* OkButton = nullptr;
  TButton* NoButton = nullptr;
  TButton* ActionButton = nullptr;
  TEdit* Status = nullptr;

  // What ActionButtonClick does; tests set it.
  std::function<void(TObject*)> onAction;
  void ActionButtonClick(TObject* sender) {
    if (onAction) onAction(sender);
  }
  // A handler of the close-query shape, for binding errors.
  void CloseQuery(TObject*, bool& allow) { allow = true; }

  const PublishedTable& Published() const override;
};

class TDerivedTestForm : public TTestForm {
 public:
  FORMS_CLASS_INFO
  using TTestForm::TTestForm;
};

// A form class whose layout the executable does not carry.
class TNoLayoutForm : public TForm {
 public:
  FORMS_CLASS_INFO
  using TForm::TForm;
};

// A form that the layout tests load from text; publishes one button and two handlers.
class TErrorForm : public TForm {
 public:
  FORMS_CLASS_INFO
  explicit TErrorForm(TComponent* owner) : TForm(owner, NoLayout{}) {}

  TButton* Button1 = nullptr;
  void Button1Click(TObject*) {}
  void CloseQuery(TObject*, bool& allow) { allow = true; }
  const PublishedTable& Published() const override;
};

}  // namespace forms_test
