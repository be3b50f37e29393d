#include "Button.h"

#include "Form.h"
#include "InputRule.h"
#include "Properties.h"

namespace forms {
namespace {

void DescribeButton(PropertyTable& table) {
  // Named, as the code names them: a bare number would say nothing of what it means.
  table.Add<TButton>(L"ModalResult", [](TButton& b, const LayoutValue& v) {
    b.SetModalResult(ReadEnum<TModalResult>(v, {{L"mrNone", mrNone},
                                                {L"mrOk", mrOk},
                                                {L"mrCancel", mrCancel},
                                                {L"mrAbort", mrAbort},
                                                {L"mrRetry", mrRetry},
                                                {L"mrIgnore", mrIgnore},
                                                {L"mrYes", mrYes},
                                                {L"mrNo", mrNo},
                                                {L"mrClose", mrClose}}));
  });
  table.Add<TButton>(L"OnClick", [](TButton& b, const LayoutValue& v, LoadContext& context) {
    b.OnClick = context.Handler<TNotifyEvent>(v);
  });
}

}  // namespace

const ClassInfo TButton::StaticClass{L"TButton", &TWinControl::StaticClass, &ClassInfo::ConstructWith<TButton>,
                                     &DescribeButton};

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetParentColor(true);
  SetBounds(0, 0, ScaleFromDesign(75), ScaleFromDesign(25));
}

void TButton::CreateParams(WindowParams& params) {
  TWinControl::CreateParams(params);
  params.className = L"BUTTON";
  params.standardControl = true;
  params.style = (params.style & ~WS_CLIPCHILDREN) | BS_PUSHBUTTON;
}

// A press that another program sends while the window takes no input
// starts nothing: the system's button would take the mouse and the focus
// from the dialog in front, and draw itself pushed. (BM_CLICK is a press
// and a release that the button sends itself.)
void TButton::WndProc(Message& message) {
  const bool press = message.msg == WM_LBUTTONDOWN || message.msg == WM_LBUTTONDBLCLK || message.msg == BM_CLICK ||
                     (message.msg == WM_KEYDOWN && message.wParam == VK_SPACE);
  if (press && !TakesInput(Handle())) return;
  TWinControl::WndProc(message);
}

// The system's button tells of a press however it came: a click, Space, or
// BM_CLICK, from the user or posted by another program. Behind a modal
// dialog it runs nothing (InputRule.h); code that clicks calls Click.
bool TButton::WmNotificationReturned(Message& message) {
  if (message.msg == WM_COMMAND && HIWORD(message.wParam) == BN_CLICKED) {
    if (TakesInput(Handle())) Click();  // may destroy this button, which stays in memory until the message is done
    return true;
  }
  return TWinControl::WmNotificationReturned(message);
}

void TButton::Click() {
  if (Destroying()) return;
  if (modalResult_ != mrNone) {
    if (TForm* form = ParentForm(*this)) form->SetModalResult(modalResult_);
  }
  Fire(OnClick, this);
}

bool TButton::DialogKey(const KeyPress& key) {
  if (key.key == VK_RETURN && !key.ctrl && !key.alt && !key.shift && Focused() && Enabled()) {
    SendMessageW(Handle(), BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

}  // namespace forms
