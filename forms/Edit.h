#pragma once
// A one-line text field. It takes any Unicode text, of any length Windows
// allows (there is no length limit of our own). Ctrl+Backspace deletes the
// word before the caret.

#include <string>
#include <string_view>

#include "WinControl.h"

namespace forms {

class TEdit : public TWinControl {
 public:
  FORMS_CLASS_INFO

  explicit TEdit(TComponent* owner);

  std::wstring Text() const { return Caption(); }
  void SetText(std::wstring_view text) { SetCaption(text); }

  TNotifyEvent OnChange;

 protected:
  void CreateParams(WindowParams& params) override;
  void HandleCreated() override;
  void WndProc(Message& message) override;
  bool WmNotificationReturned(Message& message) override;
  void Teardown() noexcept override { OnChange = nullptr; }

 private:
  // Ctrl+Backspace, and the character it types (EditWordDelete.cpp): true
  // when the message was one of them, and is done with.
  bool WmWordDelete(const Message& message);
  void DeleteWordBeforeCaret();
};

}  // namespace forms
