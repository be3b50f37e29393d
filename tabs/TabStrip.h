#pragma once
// The row of tabs of a page control: its window, painted double-buffered
// and only in WM_PAINT; the mouse, the keys and the menus, which it turns
// into its commands (RowCommands.h); scrolling; and the objects that MSAA
// and UI Automation clients ask it for, with what it tells them of its
// changes (TabStripEvents.h).

#include <memory>
#include <string>
#include <vector>

#include "RowCommands.h"
#include "RowKeys.h"
#include "TabStripColors.h"
#include "TabStripEvents.h"
#include "TabStripGeometry.h"
#include "TabStripParts.h"
#include "TabStripToolTips.h"
#include "forms/WinControl.h"

struct IRawElementProviderSimple;

namespace tabs {

class TRzPageControl;
class TRzTabSheet;
class StripAccessible;
class StripAutomation;

class TTabStrip : public forms::TWinControl {
 public:
  FORMS_CLASS_INFO

  TTabStrip(forms::TComponent* owner, TRzPageControl& control);
  ~TTabStrip() override;

  // Lays the row out again where it starts now and repaints it, after
  // something it shows has changed (captions, colours, settings, size).
  void Relayout();

  // What the page control tells the row of its pages.
  void PageAdded(int index);
  void PageRemoved(int index, unsigned serial);
  void PageRenamed(int index);
  // What the row tells assistive technology of its changes.
  StripEvents& Events() noexcept { return events_; }
  // The row's UI Automation element, if a client has asked for it; null otherwise.
  StripAutomation* Automation() const noexcept { return automation_; }

  // A key of the row's window (the page control hands them over) or, while
  // the row has the focus, of its own; true when it was the row's (RowKeys.h).
  bool PressKey(const forms::KeyPress& key, KeyScope scope, bool released = false);
  // A command that assistive technology asks for: run now, or at the next
  // turn of the loop (RowCommandQueue).
  RowCommandQueue::Answer AskCommand(RowCommand command, TRzTabSheet* page);
  // Scrolls as little as needed to show a tab whole (the active one, when
  // it changes).
  void ScrollIntoView(int index);
  // The menu of every page, by caption, the active one checked: choosing one
  // makes it active. It opens below the button that shows it, or, while the
  // row shows none, below the active tab. Returns once the menu has closed.
  void ShowPageList();
  // The menu of a page's tab (close it, the others, those to its right), at
  // a point of the screen, or with none below the tab. Returns once the menu
  // has closed.
  void ShowTabMenu(TRzTabSheet& page, const POINT* screen);
  // True while the list of pages is open.
  bool PageListOpen() const noexcept { return pageListOpen_; }
  // The row's UI Automation element, made as a client's first request makes
  // it; null once the row's window is gone. (For tests: clients ask with
  // WM_GETOBJECT.)
  IRawElementProviderSimple* AutomationElement();

  StripMetrics Metrics() const;
  // The state of the row; the widths it points to are the row's own, good
  // until a page comes, goes or is renamed.
  StripState State() const;
  StripLayout Layout() const { return LayOutStrip(Metrics(), State()); }
  int FirstVisible() const noexcept { return firstVisible_; }
  // Scrolls the row so that this tab comes first (as far as the row allows).
  void ScrollTo(int firstVisible) { RelayoutFrom(firstVisible); }

  PartRef HoverItem() const noexcept { return hover_; }
  // The tooltip window of the row's buttons; made when the mouse first comes
  // over the row, null until then.
  HWND ToolTips() const noexcept { return toolTips_.Window(); }
  PartRef PressedItem() const noexcept { return pressed_; }

  TRzPageControl& Control() const noexcept { return control_; }

  void SystemSettingsChanged() override;
  void TopLevelEnabledChanged() override;

 protected:
  void CreateParams(forms::WindowParams& params) override;
  void WndProc(forms::Message& message) override;
  void FontChanged() override;
  void HandleCreated() override;
  void Teardown() noexcept override;
  // The row paints itself whole, through its back buffer.
  bool Opaque() const noexcept override { return true; }

 private:
  StripColorInputs ColorInputs() const;
  // The one relayout: the row laid out from this tab (as far as the row
  // allows), the tips moved with it, and the row repainted.
  void RelayoutFrom(int firstVisible);
  ButtonState StateOf(RowPart button, bool enabled) const noexcept;
  void WmPaint();
  void PaintTab(HDC dc, const StripLayout& layout, const StripColorInputs& colors, int index);
  void PaintCloseGlyph(HDC dc, const StripColorInputs& colors, const RECT& box, RowPart kind, bool enabled,
                       COLORREF glyph);
  enum class Pointing { Left, Right, Down };
  void PaintArrow(HDC dc, const StripColorInputs& colors, const RECT& box, Pointing pointing, bool enabled,
                  RowPart kind);
  // A caption's width in the bold font, or in another.
  int MeasureCaption(const std::wstring& caption) const;
  int MeasureCaption(const std::wstring& caption, const forms::TFont& font) const;
  bool CaptionCut(const StripLayout& layout, int index) const;
  // Measures every caption again (the font changed).
  void MeasureCaptions();
  // The tabs' widths, made again when what they depend on besides the
  // captions (the density, the row's height, the close glyph) has changed.
  void SettleWidths() const;
  void SetHover(PartRef hit);
  // Repaints the part of the row that shows a hit (a tab, or a button).
  void InvalidateHit(const StripLayout& layout, PartRef hit);
  // The page of a tab, or of the close button on it; null for other parts.
  TRzTabSheet* PageAt(PartRef part) const;

  static POINT PointOf(const forms::Message& message) noexcept;
  void WmSize(forms::Message& message);
  void RelayToTips(const forms::Message& message);
  void WmMouseMove(POINT point);
  void WmMouseLeave();
  // A press of a button's, by the mouse: clients hear that it was invoked,
  // and its command runs, on this page for a close button.
  void PressButton(PartRef button, TRzTabSheet* page);
  void WmLeftButtonDown(POINT point);
  void WmLeftButtonUp(POINT point);
  void WmMiddleButtonDown(POINT point);
  void WmMiddleButtonUp(POINT point);
  void WmCaptureChanged(HWND newCapture);
  void ReleaseCaptureUnlessHeld();
  bool WmMouseWheel(int delta, bool horizontal);
  bool WmKey(UINT key, bool released);
  void WmTimer(UINT_PTR timer);
  bool WmContextMenu(HWND window, LPARAM where);
  static UINT RepeatDelay();
  static UINT RepeatInterval();
  // True while the window's state says to hide focus rectangles (until the
  // keyboard is used).
  bool FocusCuesHidden() const;
  // Where a menu of the row opens for the keyboard: below this part.
  POINT BelowOnScreen(const RECT& part) const;
  bool WmGetObject(forms::Message& message);
  // The row, or the page control it belongs to, is being destroyed.
  bool Going() const noexcept;
  // Screen readers' objects answer that the row is gone from now on.
  void DisconnectAccessibility() noexcept;
  bool WmNotify(NMHDR& header);

  TRzPageControl& control_;
  forms::TFont boldFont_;
  // What text is measured with: a DC of the strip's own, so that measuring
  // a caption costs no trip to the window manager.
  forms::MemoryDc measuring_;
  // Each page's caption width in the bold font, in page order: measured
  // when a page comes or is renamed.
  std::vector<int> captionWidths_;
  // Each tab's width (NaturalTabWidth), in page order, and what they were
  // worked out for.
  std::shared_ptr<TabWidths> tabWidths_ = std::make_shared<TabWidths>();
  struct WidthsKey {
    int dpi = 0;
    int height = 0;
    bool closeOnActiveTab = false;
    bool operator==(const WidthsKey&) const = default;
  };
  mutable WidthsKey widthsKey_;
  forms::BitmapHandle backBuffer_;
  int firstVisible_ = 0;
  PartRef hover_;
  // What the left button holds down: a close button or a scroll arrow, and
  // for a close button the page it closes.
  PartRef pressed_;
  forms::Watched<TRzTabSheet> pressedPage_;
  // The page whose tab the middle button went down on; kept apart from the
  // left button's, so that either button lets go without disturbing the
  // other. Null once that page is gone.
  forms::Watched<TRzTabSheet> middlePressedPage_;
  bool middlePressed_ = false;
  bool tracking_ = false;
  // What the wheel has turned short of a whole notch.
  int wheelDelta_ = 0;
  // Where the mouse was last seen, while it was over the row or captured by it.
  POINT lastPoint_{-1, -1};
  bool pageListOpen_ = false;
  static constexpr UINT_PTR kRepeatTimer = 1;
  RowCommandQueue commands_;
  StripEvents events_{*this};
  StripAccessible* accessible_ = nullptr;
  StripAutomation* automation_ = nullptr;
  StripToolTips toolTips_;
};

}  // namespace tabs
