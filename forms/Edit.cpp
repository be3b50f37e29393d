#include "Edit.h"

#include "Properties.h"

namespace forms {
namespace {

void DescribeEdit(PropertyTable& table) {
  table.Add<TEdit>(L"Text", [](TEdit& e, const LayoutValue& v) { e.SetText(ReadText(v)); });
  table.Add<TEdit>(L"OnChange", [](TEdit& e, const LayoutValue& v, LoadContext& context) {
    e.OnChange = context.Handler<TNotifyEvent>(v);
  });
}

}  // namespace

const ClassInfo TEdit::StaticClass{L"TEdit", &TWinControl::StaticClass, &ClassInfo::ConstructWith<TEdit>,
                                   &DescribeEdit};

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(0, 0, ScaleFromDesign(121), ScaleFromDesign(21));
}

void TEdit::CreateParams(WindowParams& params) {
  TWinControl::CreateParams(params);
  params.className = L"EDIT";
  params.standardControl = true;
  params.style = (params.style & ~WS_CLIPCHILDREN) | ES_LEFT | ES_AUTOHSCROLL;
  params.exStyle |= WS_EX_CLIENTEDGE;
}

void TEdit::HandleCreated() {
  // Zero lifts the 32,767-character default: no text set or typed is cut short.
  SendMessageW(Handle(), EM_LIMITTEXT, 0, 0);
}

void TEdit::WndProc(Message& message) {
  if (WmWordDelete(message)) return;
  // Enter and Esc mean nothing to a one-line field; without this the control beeps.
  if (message.msg == WM_CHAR && (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE)) return;
  TWinControl::WndProc(message);
}

bool TEdit::WmNotificationReturned(Message& message) {
  if (message.msg == WM_COMMAND && HIWORD(message.wParam) == EN_CHANGE) {
    Fire(OnChange, this);
    return true;
  }
  return TWinControl::WmNotificationReturned(message);
}

}  // namespace forms
