#pragma once
// The modal rule: while a window is disabled (as a modal dialog disables
// the windows behind it), nothing that a user or another program sends to a
// control inside it runs anything. Windows keeps real input from a disabled
// window, but not what another program posts or sends to it: a click posted
// to a button, Space or Enter posted to it, BM_CLICK. So every control of
// the library asks this one function before it turns input into an action
// (a button's OnClick, a key the form or a control acts on, a press on the
// tab row), and reads the answer from the windows themselves, whoever
// disabled them. Code that acts by itself (TButton::Click, a command run by
// the program) is not input, and is not asked about.
//
// Left to the windows, as Windows leaves it: text that another program
// types or sets into a field (WM_CHAR, WM_SETTEXT) is the field's business,
// not an action; and WM_CLOSE posted to a main window stays a request to end
// the program (it is what taskkill sends), dialog or not.

#include <windows.h>

namespace forms {

// Whether input to this window may act now: the window is there and shown,
// and neither it nor a window it lives in (its parents, up to its top-level
// window) is disabled.
bool TakesInput(HWND window) noexcept;

}  // namespace forms
