#pragma once
// The input dialog: asks for one line of text.

#include <string>
#include <string_view>

#include "forms/Edit.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "tabs/BitBtn.h"

class TForm_edit : public forms::TForm {
 public:
  FORMS_CLASS_INFO
  using TForm::TForm;

  forms::TLabel* Label1 = nullptr;
  forms::TEdit* Edit1 = nullptr;
  tabs::TRzBitBtn* btn_dy = nullptr;
  tabs::TRzBitBtn* RzBitBtn2 = nullptr;

  // How the dialog ended: whether the user confirmed ("确定"), and the text
  // in its field at that moment.
  struct Answer {
    bool confirmed;
    std::wstring text;
  };

  // Shows a new dialog, modally, with `astr` in its field. The dialog is
  // destroyed before this returns, whatever happens.
  static Answer Exec_Ask(std::wstring_view astr);

  // The text the user confirmed, or the empty string when the dialog was
  // cancelled or closed. (An empty confirmed text looks the same; callers that
  // must tell the two apart use Exec_Ask.)
  static std::wstring Exec_Show(std::wstring_view astr);

  const forms::PublishedTable& Published() const override;
};
