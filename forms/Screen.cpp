/*
 * Keeps the list of open forms and switches the program's mouse cursor. The list holds plain
 * pointers in the order they were added, so a form has to be removed before it is destroyed. A
 * special cursor is shown at once, while a return to crDefault leaves the choice to the window
 * under the pointer.
 */
#include "Screen.h"

#include <algorithm>
#include <iterator>

#include "Exceptions.h"
#include "WinControl.h"

namespace forms {

TForm* TScreen::CustomForms(int index) const {
  if (index < 0 || index >= CustomFormCount()) throw Exception(L"Form index out of range");
  return forms_[static_cast<size_t>(index)];
}

void TScreen::AddForm(TForm* form) { forms_.push_back(form); }

// Forms go in the reverse order they came, most often: the search starts at the end.
void TScreen::RemoveForm(TForm* form) noexcept {
  const auto found = std::find(forms_.rbegin(), forms_.rend(), form);
  // A reverse iterator's base() is one place further on, hence next: for the last of three forms
  // this gives index 2, not the end.
  if (found != forms_.rend()) forms_.erase(std::next(found).base());
}

HCURSOR CursorHandleOf(TCursor cursor) {
  const wchar_t* id = IDC_ARROW;
  switch (cursor) {
    case crHourGlass: id = IDC_WAIT; break;
    case crCross: id = IDC_CROSS; break;
    case crIBeam: id = IDC_IBEAM; break;
    case crSizeAll: id = IDC_SIZEALL; break;
    case crNo: id = IDC_NO; break;
    case crAppStart: id = IDC_APPSTARTING; break;
    case crHandPoint: id = IDC_HAND; break;
    // Any other cursor, crDefault included, keeps the arrow.
    default: break;
  }
  return LoadCursorW(nullptr, id);
}

HCURSOR TScreen::CursorHandle() const { return CursorHandleOf(cursor_); }

void TScreen::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  if (cursor != crDefault) {
    ::SetCursor(CursorHandle());
    return;
  }
  // Back to normal: let the window under the pointer choose its own cursor again.
  POINT point;
  if (!GetCursorPos(&point)) return;
  HWND window = WindowFromPoint(point);
  DWORD process = 0;
  // Only this process's windows are asked, so SendMessageW never waits on another program.
  if (window && GetWindowThreadProcessId(window, &process) && process == GetCurrentProcessId()) {
    const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(hit, WM_MOUSEMOVE));
  } else {
    ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  }
}

}  // namespace forms
