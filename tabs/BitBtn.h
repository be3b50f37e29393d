#pragma once
// A push button that shows its caption only and, pressed in a modal form,
// closes the form with its ModalResult. It is never the form's default or
// cancel button: Enter and Esc elsewhere in the form do not press it.

#include "forms/Button.h"

namespace tabs {

class TRzBitBtn : public forms::TButton {
 public:
  static const forms::ClassInfo StaticClass;
  const forms::ClassInfo& Class() const noexcept override { return StaticClass; }
  using TButton::TButton;
};

}  // namespace tabs
