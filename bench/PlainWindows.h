#pragma once
// The plain Win32 baseline: the same windows as a docked child window (a
// page, a frameless form, a label, a field and a button, same sizes and
// fonts), and the same main window, made with CreateWindowExW alone.

#include <windows.h>

namespace bench {

// Builds and shows a page with a docked child window's controls inside `parent`.
HWND CreatePlainPage(HWND parent, const RECT& area, HFONT font, int dpi);

// Builds and shows a plain main window with the same controls as tabdock's
// (three buttons and a bordered area for the pages); returns it.
HWND CreatePlainMainWindow(HINSTANCE instance, int dpi);

}  // namespace bench
