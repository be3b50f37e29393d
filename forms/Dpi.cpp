/*
 * Answers density questions through per-DPI system functions where they exist, and otherwise from
 * the screen or by scaling. Each function is looked up once, on first use, and kept in a static. A
 * DensityOverride above zero comes before either source in SystemDpi and WindowDpi.
 */
#include "Dpi.h"

#include "Handles.h"
#include "SystemLibrary.h"

namespace forms {
namespace {

// The density functions of Windows 10; older systems answer from the screen.
template <class Function>
Function User32Function(const char* name) {
  return SystemFunction<Function>(L"user32.dll", name);
}

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForSystemFn = UINT(WINAPI*)();
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// The density DensityOverride fakes; 0 when none does.
int densityOverride = 0;

}  // namespace

// Overrides nest by each remembering the one before, so they must end in reverse order: 192 inside
// 144 gives 144 again when the inner one ends.
DensityOverride::DensityOverride(int dpi) noexcept : previous_(densityOverride) { densityOverride = dpi; }

DensityOverride::~DensityOverride() { densityOverride = previous_; }

int SystemDpi() {
  if (densityOverride > 0) return densityOverride;
  static const auto getDpiForSystem = User32Function<GetDpiForSystemFn>("GetDpiForSystem");
  if (getDpiForSystem) return static_cast<int>(getDpiForSystem());
  WindowDc screen(nullptr);
  return screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : kDesignDpi;
}

int WindowDpi(HWND window) {
  if (densityOverride > 0) return densityOverride;
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  if (getDpiForWindow && window) {
    const UINT dpi = getDpiForWindow(window);
    // Zero means the window gave no density, so the system's answer stands in, as it does for a
    // null window.
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

int SystemMetricForDpi(int index, int dpi) {
  static const auto getSystemMetricsForDpi = User32Function<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
  if (getSystemMetricsForDpi) return getSystemMetricsForDpi(index, static_cast<UINT>(dpi));
  // The plain metric is taken to be at system density: 17 at 96 DPI becomes 26 at 144, from 25.5
  // rounded up.
  return ScaleBetween(GetSystemMetrics(index), SystemDpi(), dpi);
}

RECT AdjustedWindowRect(const RECT& client, DWORD style, DWORD exStyle, int dpi) {
  static const auto adjustForDpi = User32Function<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
  RECT rect = client;
  if (adjustForDpi) {
    adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi));
  } else {
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  }
  return rect;
}

}  // namespace forms
