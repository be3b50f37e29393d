// The plain Win32 program that the start-up benchmark compares tabdock with:
// the same main window, made with CreateWindowExW, and a message loop.

#include <windows.h>

#include "PlainWindows.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  bench::CreatePlainMainWindow(instance, dpi);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
