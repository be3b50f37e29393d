// Docking: a form moves into another control as a frameless child, and back out.

#include "Exceptions.h"
#include "Form.h"

namespace forms {

FormFrame FrameOf(TFormRole role) noexcept {
  switch (role) {
    case TFormRole::TopLevel:
      return {WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE, WS_CHILD, 0};
    case TFormRole::Docked:
      return {WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
              WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_BORDER |
                  WS_DLGFRAME | WS_MAXIMIZE | WS_MINIMIZE,
              WS_EX_APPWINDOW | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME};
  }
  return {};
}

void TForm::ManualDock(TWinControl& site) {
  if (Destroying()) return;
  if (modal_) throw EInvalidOperation(L"Cannot dock a modal form");
  SetParent(&site);
}

void TForm::SetParent(TWinControl* parent) {
  if ((parent && Destroying()) || parent == Parent()) return;
  if (parent) {
    if (modal_) throw EInvalidOperation(L"Cannot dock a modal form");
    if (ParentForm(*parent) == this) throw EInvalidOperation(L"A form cannot be docked inside itself");
    // A form that has no window yet gets it as a child straight away.
    const bool hadWindow = HandleAllocated();
    ChangeFrame(TFormRole::Docked);
    TWinControl::SetParent(parent);
    if (hadWindow) {
      SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      UpdateBoundsFromWindow();
    }
    SetBounds(0, 0, Width(), Height());
    return;
  }
  // The frame comes back before the control lets go, so the window survives as a top-level one.
  ChangeFrame(TFormRole::TopLevel);
  if (HandleAllocated()) ::SetParent(Handle(), nullptr);
  TWinControl::SetParent(nullptr);
  if (HandleAllocated()) {
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateBoundsFromWindow();
  }
}

void TForm::ChangeFrame(TFormRole role) {
  borderStyle_ = role == TFormRole::Docked ? TBorderStyle::bsNone : TBorderStyle::bsSizeable;
  if (!HandleAllocated()) return;
  const FormFrame frame = FrameOf(role);
  const auto style = static_cast<DWORD>(GetWindowLongW(Handle(), GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongW(Handle(), GWL_EXSTYLE));
  SetWindowLongW(Handle(), GWL_STYLE, static_cast<LONG>((style & ~frame.clearStyle) | frame.style));
  SetWindowLongW(Handle(), GWL_EXSTYLE, static_cast<LONG>((exStyle & ~frame.clearExStyle) | frame.exStyle));
}

}  // namespace forms
