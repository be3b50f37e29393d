// Docking: a form moves into another control as a frameless child, and back out.

#include "Exceptions.h"
#include "Form.h"

namespace forms {

void TForm::ManualDock(TWinControl* site, TWinControl* /*dropControl*/, TAlign /*side*/) {
  if (Destroying()) return;
  if (!site) throw EInvalidOperation(L"A form needs a control to dock into");
  if (modal_) throw EInvalidOperation(L"Cannot dock a modal form");
  SetParent(site);
}

void TForm::SetParent(TWinControl* parent) {
  if ((parent && Destroying()) || parent == Parent()) return;
  if (parent) {
    if (modal_) throw EInvalidOperation(L"Cannot dock a modal form");
    if (ParentForm(*parent) == this) throw EInvalidOperation(L"A form cannot be docked inside itself");
    // A form that has no window yet gets it as a child straight away.
    const bool hadWindow = HandleAllocated();
    ChangeFrame(true);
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
  ChangeFrame(false);
  if (HandleAllocated()) ::SetParent(Handle(), nullptr);
  TWinControl::SetParent(nullptr);
  if (HandleAllocated()) {
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateBoundsFromWindow();
  }
}

void TForm::ChangeFrame(bool child) {
  borderStyle_ = child ? TBorderStyle::bsNone : TBorderStyle::bsSizeable;
  if (!HandleAllocated()) return;
  constexpr LONG kFrame = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                          WS_BORDER | WS_DLGFRAME | WS_MAXIMIZE | WS_MINIMIZE;
  LONG style = GetWindowLongW(Handle(), GWL_STYLE);
  LONG exStyle = GetWindowLongW(Handle(), GWL_EXSTYLE);
  if (child) {
    style = (style & ~kFrame) | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    exStyle = (exStyle & ~(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME)) | WS_EX_CONTROLPARENT;
  } else {
    style = (style & ~WS_CHILD) | WS_OVERLAPPEDWINDOW;
    exStyle |= WS_EX_WINDOWEDGE;
  }
  SetWindowLongW(Handle(), GWL_STYLE, style);
  SetWindowLongW(Handle(), GWL_EXSTYLE, exStyle);
}

}  // namespace forms
