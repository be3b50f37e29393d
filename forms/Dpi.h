#pragma once
// Screen density. Layout figures are given at 96 DPI and scaled to the DPI of
// the window they end up in. The per-monitor functions are looked up at run
// time, so the program still starts on Windows versions that lack them.

#include <windows.h>

namespace forms {

inline constexpr int kDesignDpi = 96;

// Scales a figure from one density to another, rounding half away from zero.
inline int ScaleBetween(int value, int fromDpi, int toDpi) {
  return fromDpi == toDpi ? value : MulDiv(value, toDpi, fromDpi);
}

int SystemDpi();
int WindowDpi(HWND window);
int SystemMetricForDpi(int index, int dpi);
// The frame around a client area of the given size, for a window of this style at this density.
RECT AdjustedWindowRect(const RECT& client, DWORD style, DWORD exStyle, int dpi);

}  // namespace forms
