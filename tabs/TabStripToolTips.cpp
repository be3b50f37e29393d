#include "TabStripToolTips.h"

#include <commctrl.h>

#include "RowKeys.h"
#include "TabStripParts.h"

namespace tabs {
namespace {

bool IsClose(RowPart button) noexcept { return button == RowPart::ActiveClose || button == RowPart::RowClose; }

// The tips of the arrows and the list of pages never change (the tooltip
// keeps a copy); a close button's names the page it closes, and is asked for
// when it shows.
std::wstring TipOf(RowPart button) { return IsClose(button) ? std::wstring() : CommandTip(CommandOf(button), nullptr); }

TTTOOLINFOW ToolOf(HWND row, UINT_PTR id) noexcept {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = row;
  tool.uId = id;
  return tool;
}

TTTOOLINFOW ToolOf(HWND row, RowPart button) noexcept { return ToolOf(row, static_cast<UINT_PTR>(button)); }

}  // namespace

bool StripToolTips::Serves(HWND row) const noexcept { return window_ && row_ == row && IsWindow(window_); }

void StripToolTips::Create(HWND row, const StripMetrics& metrics, const StripLayout& layout) {
  Destroy();
  window_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, row, nullptr, nullptr, nullptr);
  if (!window_) return;
  row_ = row;
  for (size_t i = 0; i < kButtons.size(); ++i) {
    TTTOOLINFOW tool = ToolOf(row, kButtons[i]);
    tool.rect = placed_[i] = ButtonArea(metrics, layout, kButtons[i]);
    std::wstring tip = TipOf(kButtons[i]);
    tool.lpszText = IsClose(kButtons[i]) ? LPSTR_TEXTCALLBACKW : tip.data();
    SendMessageW(window_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  TTTOOLINFOW cut = ToolOf(row, kCutCaption);
  cut.rect = cutCaption_ = {};
  cut.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(window_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&cut));
}

void StripToolTips::FollowCutCaption(const RECT& tab) noexcept {
  if (!window_ || EqualRect(&tab, &cutCaption_)) return;
  cutCaption_ = tab;
  TTTOOLINFOW tool = ToolOf(row_, kCutCaption);
  tool.rect = tab;
  SendMessageW(window_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void StripToolTips::Follow(const StripMetrics& metrics, const StripLayout& layout) noexcept {
  if (!window_) return;
  for (size_t i = 0; i < kButtons.size(); ++i) {
    const RECT area = ButtonArea(metrics, layout, kButtons[i]);
    if (EqualRect(&area, &placed_[i])) continue;
    placed_[i] = area;
    TTTOOLINFOW tool = ToolOf(row_, kButtons[i]);
    tool.rect = area;
    SendMessageW(window_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void StripToolTips::Relay(UINT msg, WPARAM wParam, LPARAM lParam) const noexcept {
  if (!window_) return;
  MSG message{};
  message.hwnd = row_;
  message.message = msg;
  message.wParam = wParam;
  message.lParam = lParam;
  SendMessageW(window_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
}

StripToolTips::Asked StripToolTips::AsksFor(const NMHDR& header) const noexcept {
  if (!window_ || header.hwndFrom != window_ || header.code != TTN_GETDISPINFOW) return Asked::Nothing;
  if (header.idFrom == kCutCaption) return Asked::CutCaption;
  return IsClose(static_cast<RowPart>(header.idFrom)) ? Asked::CloseText : Asked::Nothing;
}

void StripToolTips::AnswerTextRequest(NMHDR& header, const std::wstring& text) {
  text_ = text;
  auto& info = reinterpret_cast<NMTTDISPINFOW&>(header);
  info.lpszText = text_.data();
  info.hinst = nullptr;
}

void StripToolTips::Destroy() noexcept {
  // The tooltip goes with its owner's top-level window; it may be gone already.
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  window_ = nullptr;
  row_ = nullptr;
  placed_ = {};
  cutCaption_ = {};
}

}  // namespace tabs
