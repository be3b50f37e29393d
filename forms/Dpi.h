#pragma once
// Screen density. Layout figures are given at 96 DPI and scaled to the DPI of
// the window they end up in, in one place: TWinControl::ScaleFromDesign,
// which the layout's figures reach through ReadDesignFigure (Properties.h)
// and the controls' own default sizes call directly. The per-monitor
// functions are looked up at run time, so the program still starts on
// Windows versions that lack them.

#include <windows.h>

namespace forms {

inline constexpr int kDesignDpi = 96;

// Scales a figure from one density to another, rounding half away from zero.
inline int ScaleBetween(int value, int fromDpi, int toDpi) {
  return fromDpi == toDpi ? value : MulDiv(value, toDpi, fromDpi);
}

int SystemDpi();
int WindowDpi(HWND window);

// While one lives, SystemDpi() and WindowDpi() answer `dpi`, whatever the
// screen's density: a test builds forms at any density in-process, as
// HighContrastOverride fakes high contrast.
class DensityOverride {
 public:
  explicit DensityOverride(int dpi) noexcept;
  DensityOverride(const DensityOverride&) = delete;
  DensityOverride& operator=(const DensityOverride&) = delete;
  ~DensityOverride();

 private:
  int previous_;
};
int SystemMetricForDpi(int index, int dpi);
// The frame around a client area of the given size, for a window of this style at this density.
RECT AdjustedWindowRect(const RECT& client, DWORD style, DWORD exStyle, int dpi);

}  // namespace forms
