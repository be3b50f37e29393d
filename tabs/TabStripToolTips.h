#pragma once
// The tips of a tab row: one tooltip window of the common controls, owned by
// the row, with a tool for each button (kButtons) and one for the tab under the mouse
// when its caption is cut short, which shows the whole caption. A button's
// rectangle is where it answers the mouse (ButtonArea), moved when the
// layout changes; the tab's is that tab, moved as the mouse goes from tab
// to tab, and empty over a tab shown whole. The row
// hands the tooltip its mouse messages (Relay). Letting the tooltip subclass
// the row instead would cost a window-property lookup, a round trip to the
// window manager under Wine, on every message the row gets.

#include <windows.h>

#include <array>
#include <iterator>
#include <string>

#include "RowParts.h"
#include "TabStripGeometry.h"

namespace tabs {

class StripToolTips {
 public:
  StripToolTips() noexcept = default;
  StripToolTips(const StripToolTips&) = delete;
  StripToolTips& operator=(const StripToolTips&) = delete;
  ~StripToolTips() { Destroy(); }

  // The tooltip window, or null before Create.
  HWND Window() const noexcept { return window_; }
  // True when the tips are there for this row's window (a row whose window
  // was made again needs new ones).
  bool Serves(HWND row) const noexcept;
  // Makes the tooltip window for a row's window, with its tools placed for
  // the layout. Without the common controls there are no tips, and the row
  // works on.
  void Create(HWND row, const StripMetrics& metrics, const StripLayout& layout);
  // Moves the tools to where the layout puts their buttons; a button the row
  // does not show gets an empty rectangle, which no mouse reaches.
  void Follow(const StripMetrics& metrics, const StripLayout& layout) noexcept;
  // Puts the tool of a cut caption over this tab (empty: over none).
  void FollowCutCaption(const RECT& tab) noexcept;
  // Shows the tooltip a mouse message of the row, so that it knows when to
  // show and hide a tip.
  void Relay(UINT msg, WPARAM wParam, LPARAM lParam) const noexcept;
  // A tip is asked for each time it shows (TTN_GETDISPINFO, sent to the
  // row), and made by the row as it is then: a button's names its command
  // and key (a close button's, the page it closes), a cut caption's is the
  // caption. What a question asks for:
  struct Asked {
    enum class Kind { Nothing, Button, CutCaption } kind = Kind::Nothing;
    RowPart button = RowPart::Row;
  };
  Asked AsksFor(const NMHDR& header) const noexcept;
  // Answers the question in `header` with `text`.
  void AnswerTextRequest(NMHDR& header, const std::wstring& text);
  void Destroy() noexcept;

 private:
  // The cut caption's tool, apart from the buttons' ids (their RowParts).
  static constexpr UINT_PTR kCutCaption = 100;

  HWND window_ = nullptr;
  HWND row_ = nullptr;
  // Each tool's rectangle as the tooltip has it, so that a layout change
  // that leaves a button in place costs no message.
  std::array<RECT, std::size(kButtons)> placed_{};
  RECT cutCaption_{};
  // The last text handed out: the tooltip reads it after the answer returns.
  std::wstring text_;
};

}  // namespace tabs
