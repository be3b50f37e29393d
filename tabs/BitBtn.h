#pragma once
// The pack's button, as layouts name it. It is a TButton (Button.h), whose
// ModalResult ends a modal form and which no key elsewhere in the form
// presses; what it adds is only its name: it shows its caption, and no
// picture.

#include "forms/Button.h"

namespace tabs {

class TRzBitBtn : public forms::TButton {
 public:
  FORMS_CLASS_INFO
  using TButton::TButton;
};

}  // namespace tabs
