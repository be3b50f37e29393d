#pragma once
// One page of a page control. Its caption is the tab's text and its colour
// the tab's colour (when the control colours its tabs).

#include "forms/WinControl.h"

namespace tabs {

class TRzPageControl;

class TRzTabSheet : public forms::TWinControl {
 public:
  FORMS_CLASS_INFO
  static void DescribeProperties(forms::PropertyTable& table);

  // A new page: empty, with an empty caption, in no control.
  explicit TRzTabSheet(forms::TComponent* owner);

  // The control the page is in: its parent.
  TRzPageControl* PageControl() const noexcept;
  // Appends the page as the last page of `control` (taking it out of the one
  // it was in), or, with null, takes it out of its control.
  void SetPageControl(TRzPageControl* control);
  // The page's position in its control, or -1 when it has none.
  int PageIndex() const noexcept;
  // A number no other page of this process has had: screen readers know a
  // tab by it, whatever its place in the row.
  unsigned Serial() const noexcept { return serial_; }

  // A page lives in a page control, which is its parent: the one way in and
  // out of a control, which the control hears of (ChildJoined, ChildLeaving).
  void SetParent(forms::TWinControl* parent) override;

  // The window inside the page that had the focus when the page was last
  // left, so that coming back puts it there again. Null when none did, and
  // when that window is no longer inside the page.
  HWND RememberedFocus() const noexcept;
  void RememberFocus(HWND window) noexcept { lastFocus_ = window; }

 protected:
  void CreateParams(forms::WindowParams& params) override;
  void CaptionChanged() override;
  void ColorChanged() override;
  void Teardown() noexcept override;

 private:
  const unsigned serial_;
  HWND lastFocus_ = nullptr;  // the control that had the focus when the page was last left
};

}  // namespace tabs
