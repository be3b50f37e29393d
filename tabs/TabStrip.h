#pragma once
// The row of tabs of a page control: painting (double-buffered, only in
// WM_PAINT), the mouse and keyboard, scrolling, and what screen readers see.

#include <map>
#include <string>
#include <vector>

#include "TabStripColors.h"
#include "TabStripGeometry.h"
#include "TabStripToolTips.h"
#include "forms/WinControl.h"

namespace tabs {

class TRzPageControl;
class StripAccessible;

class TTabStrip : public forms::TWinControl {
 public:
  FORMS_CLASS_INFO

  TTabStrip(forms::TComponent* owner, TRzPageControl& control);
  ~TTabStrip() override;

  // Something the row shows has changed (pages, captions, colours, settings).
  void Changed();
  // The active page changed: bring its tab wholly into view.
  void ActiveChanged();

  StripMetrics Metrics() const;
  StripState State() const;
  StripLayout Layout() const { return LayOutStrip(Metrics(), State()); }
  int FirstVisible() const noexcept { return firstVisible_; }
  // Scrolls the row so that this tab comes first (as far as the row allows).
  void ScrollTo(int firstVisible);

  Hit HoverItem() const noexcept { return hover_; }
  // The tooltip window of the row's buttons; made when the mouse first comes
  // over the row, null until then.
  HWND ToolTips() const noexcept { return toolTips_.Window(); }
  Hit PressedItem() const noexcept { return pressed_; }

  TRzPageControl& Control() const noexcept { return control_; }

  void SystemSettingsChanged() override;

 protected:
  void CreateParams(forms::WindowParams& params) override;
  void WndProc(forms::Message& message) override;
  void FontChanged() override;
  void Teardown() noexcept override;
  // The row paints itself whole, through its back buffer.
  bool Opaque() const noexcept override { return true; }

 private:
  StripColorInputs ColorInputs() const;
  ButtonState StateOf(HitKind button, bool enabled) const noexcept;
  void Paint();
  void PaintTab(HDC dc, const StripLayout& layout, const StripColorInputs& colors, int index);
  void PaintCloseGlyph(HDC dc, const StripColorInputs& colors, const RECT& box, HitKind kind, bool enabled,
                       COLORREF glyph);
  void PaintArrow(HDC dc, const StripColorInputs& colors, const RECT& box, bool left, bool enabled, HitKind kind);
  std::vector<int> CaptionWidths() const;
  void SetHover(Hit hit);

  static POINT PointOf(const forms::Message& message) noexcept;
  void WmSize(forms::Message& message);
  void RelayToTips(const forms::Message& message);
  void WmMouseMove(POINT point);
  void WmMouseLeave();
  void WmLeftButtonDown(POINT point);
  void WmLeftButtonUp(POINT point);
  void WmMiddleButtonDown(POINT point);
  void WmMiddleButtonUp(POINT point);
  void WmCaptureChanged(HWND newCapture);
  void ReleaseCaptureUnlessHeld();
  bool WmMouseWheel(int delta, bool horizontal);
  void WmKeyDown(UINT key);
  bool WmGetObject(forms::Message& message);
  bool WmNotify(NMHDR& header);

  TRzPageControl& control_;
  forms::TFont boldFont_;
  // Caption widths in the bold font, by caption; measured once each.
  mutable std::map<std::wstring, int> captionWidths_;
  forms::BitmapHandle backBuffer_;
  int firstVisible_ = 0;
  Hit hover_;
  // What the left button holds down: a close button or a scroll arrow.
  Hit pressed_;
  // The tab the middle button went down on, or -1; kept apart from the left
  // button's, so that either button lets go without disturbing the other.
  int middlePressedTab_ = -1;
  bool tracking_ = false;
  // What the wheel has turned short of a whole notch.
  int wheelDelta_ = 0;
  StripAccessible* accessible_ = nullptr;
  StripToolTips toolTips_;
};

}  // namespace tabs
