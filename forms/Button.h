#pragma once
// A push button. Pressing it (click, Space, or Enter while it has the focus)
// first gives its form its ModalResult, when it has one, and then calls OnClick.
// Behind a modal dialog no press, whoever sends it, does either (InputRule.h).

#include "WinControl.h"

namespace forms {

class TButton : public TWinControl {
 public:
  FORMS_CLASS_INFO

  explicit TButton(TComponent* owner);

  TModalResult ModalResult() const noexcept { return modalResult_; }
  void SetModalResult(TModalResult result) noexcept { modalResult_ = result; }

  // What a press does. The handler may destroy the button.
  virtual void Click();
  bool DialogKey(const KeyPress& key) override;

  TNotifyEvent OnClick;

 protected:
  void CreateParams(WindowParams& params) override;
  void WndProc(Message& message) override;
  bool WmNotificationReturned(Message& message) override;
  void Teardown() noexcept override { OnClick = nullptr; }

 private:
  TModalResult modalResult_ = mrNone;
};

}  // namespace forms
