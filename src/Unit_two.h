#pragma once
// Child window two: a label, a text field, and a button that edits the field.

#include "forms/Button.h"
#include "forms/Edit.h"
#include "forms/Form.h"
#include "forms/Label.h"

class TForm_two : public forms::TForm {
 public:
  FORMS_CLASS_INFO
  using TForm::TForm;

  forms::TLabel* Label1 = nullptr;
  forms::TEdit* Edit1 = nullptr;
  forms::TButton* Button1 = nullptr;

  // Edits the field through the input dialog.
  void Button1Click(forms::TObject* Sender);

  const forms::PublishedTable& Published() const override;
};
