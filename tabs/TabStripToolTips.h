#pragma once
// The tips on the buttons of a tab row: one tooltip window of the common
// controls, owned by the row, with a tool for each button (the two close
// buttons and the two scroll arrows). A tool's rectangle is where its button
// answers the mouse (ButtonArea), moved when the layout changes. The row
// hands the tooltip its mouse messages (Relay). Letting the tooltip subclass
// the row instead would cost a window-property lookup, a round trip to the
// window manager under Wine, on every message the row gets.

#include <windows.h>

#include <array>
#include <string>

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
  // Shows the tooltip a mouse message of the row, so that it knows when to
  // show and hide a tip.
  void Relay(UINT msg, WPARAM wParam, LPARAM lParam) const noexcept;
  // The close buttons' tip names the page they close, so the tooltip asks
  // for it each time it shows (TTN_GETDISPINFO, sent to the row). True when
  // `header` is that question from these tips: it is answered with `text`.
  bool AnswerTextRequest(NMHDR& header, const std::wstring& text);
  // True when `header` is the tooltip's question for a close button's text.
  bool AsksForCloseText(const NMHDR& header) const noexcept;
  void Destroy() noexcept;

 private:
  static constexpr std::array<HitKind, 4> kButtons{HitKind::ActiveClose, HitKind::RowClose, HitKind::ScrollLeft,
                                                   HitKind::ScrollRight};

  HWND window_ = nullptr;
  HWND row_ = nullptr;
  // Each tool's rectangle as the tooltip has it, so that a layout change
  // that leaves a button in place costs no message.
  std::array<RECT, kButtons.size()> placed_{};
  // The last text handed out: the tooltip reads it after the answer returns.
  std::wstring text_;
};

}  // namespace tabs
