#pragma once
// A push button that shows its caption only and, pressed in a modal form,
// closes the form with its ModalResult. It is never the form's default or
// cancel button: Enter and Esc elsewhere in the form do not press it.

#include "forms/Button.h"

namespace tabs {

class TRzBitBtn : public forms::TButton {
 public:
  FORMS_CLASS_INFO
  using TButton::TButton;
};

}  // namespace tabs
