/*
 * Builds two window trees with raw Win32 calls: a page that nests a form holding a label, field
 * and button, and a top-level window with three buttons over a bordered area. The containers share
 * one window class, registered on first use, whose procedure ends the message loop when a
 * top-level window closes. Control positions are written for 96 dpi and scaled on creation, while
 * the page's rectangle is used as given, in pixels. Both builders show their window and return it;
 * pumping messages is left to the caller.
 */
#include "PlainWindows.h"

namespace bench {
namespace {

// MulDiv rounds to the nearest integer: at 144 dpi a height of 25 gives 37.5 and so 38, while at
// 96 dpi values stay as they are.
int Scale(int value, int dpi) { return MulDiv(value, dpi, 96); }

LRESULT CALLBACK PlainProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Pages share this procedure, so the style test keeps a closing child from ending the whole
  // loop. The message still goes on to DefWindowProcW, which destroys the window.
  if (msg == WM_CLOSE && !(GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
    PostQuitMessage(0);
  }
  return DefWindowProcW(window, msg, wParam, lParam);
}

const wchar_t* PlainClass(HINSTANCE instance) {
  // The static runs the lambda once, so the class is registered a single time, with the first
  // caller's instance.
  static const wchar_t* name = [instance] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"bench.Plain";
    RegisterClassExW(&wc);
    return L"bench.Plain";
  }();
  return name;
}

HWND Child(const wchar_t* cls, const wchar_t* text, DWORD style, DWORD exStyle, int x, int y, int w, int h, HWND parent,
           HFONT font, int dpi) {
  HWND window = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, Scale(x, dpi), Scale(y, dpi),
                                Scale(w, dpi), Scale(h, dpi), parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  // The control uses the font without owning it, so the font must outlive the window.
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return window;
}

}  // namespace

HWND CreatePlainPage(HWND parent, const RECT& area, HFONT font, int dpi) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // Made without WS_VISIBLE and shown only once its controls exist, so that it appears complete.
  HWND page = CreateWindowExW(WS_EX_CONTROLPARENT, PlainClass(instance), L"窗口一",
                              WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, area.left, area.top,
                              area.right - area.left, area.bottom - area.top, parent, nullptr, instance, nullptr);
  HWND form = CreateWindowExW(WS_EX_CONTROLPARENT, PlainClass(instance), L"窗口一",
                              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, area.right - area.left,
                              area.bottom - area.top, page, nullptr, instance, nullptr);
  Child(L"STATIC", L"窗口一", SS_LEFT, 0, 128, 136, 36, 13, form, font, dpi);
  HWND edit = Child(L"EDIT", L"窗口一", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 170, 133, 121, 21, form, font, dpi);
  // A limit of zero means the control's maximum, not an empty field.
  SendMessageW(edit, EM_LIMITTEXT, 0, 0);
  Child(L"BUTTON", L"Button1", WS_TABSTOP | BS_PUSHBUTTON, 0, 344, 131, 75, 25, form, font, dpi);
  ShowWindow(page, SW_SHOWNA);
  return page;
}

HWND CreatePlainMainWindow(HINSTANCE instance, int dpi) {
  static HFONT font = CreateFontW(-Scale(11, dpi), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  RECT frame{0, 0, Scale(959, dpi), Scale(602, dpi)};
  // Grows the client size by caption and borders. The left and top become negative, so the
  // window's size is taken as differences.
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW);
  HWND main = CreateWindowExW(WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, PlainClass(instance), L"Form_main",
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  Child(L"BUTTON", L"Button1", WS_TABSTOP, 0, 72, 48, 75, 25, main, font, dpi);
  Child(L"BUTTON", L"Button2", WS_TABSTOP, 0, 208, 48, 75, 25, main, font, dpi);
  Child(L"BUTTON", L"Button3", WS_TABSTOP, 0, 328, 48, 75, 25, main, font, dpi);
  HWND pages = CreateWindowExW(WS_EX_CONTROLPARENT, PlainClass(instance), L"", WS_CHILD | WS_VISIBLE | WS_BORDER,
                               Scale(3, dpi), Scale(112, dpi), Scale(953, dpi), Scale(487, dpi), main, nullptr,
                               instance, nullptr);
  // At 96 dpi the border leaves 951 by 485 inside the 953 by 487 area; this child starts 26 down
  // and fills the remaining 459.
  CreateWindowExW(0, PlainClass(instance), L"导航", WS_CHILD | WS_VISIBLE, 0, Scale(26, dpi), Scale(951, dpi),
                  Scale(459, dpi), pages, nullptr, instance, nullptr);
  ShowWindow(main, SW_SHOWNORMAL);
  UpdateWindow(main);
  return main;
}

}  // namespace bench
