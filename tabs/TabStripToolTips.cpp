#include "TabStripToolTips.h"

#include <commctrl.h>

#include "PageControl.h"
#include "TabSheet.h"
#include "TabStrip.h"
#include "TabStripParts.h"

namespace tabs {

using namespace forms;

namespace {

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
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    TTTOOLINFOW tool = ToolOf(row, kButtons[i]);
    tool.rect = placed_[i] = ButtonArea(metrics, layout, kButtons[i]);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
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
  for (size_t i = 0; i < std::size(kButtons); ++i) {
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
  if (!window_ || header.hwndFrom != window_ || header.code != TTN_GETDISPINFOW) return {};
  if (header.idFrom == kCutCaption) return {Asked::Kind::CutCaption};
  for (const RowPart button : kButtons) {
    if (header.idFrom == static_cast<UINT_PTR>(button)) return {Asked::Kind::Button, button};
  }
  return {};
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

// --- what the row hands its tips, and answers them --------------------------------------------

// The tips are made for a user who points at the row, not for every row, and
// hear of every mouse message before the row acts on it.
void TTabStrip::RelayToTips(const Message& message) {
  const HWND window = Handle();
  if (message.msg == WM_MOUSEMOVE && !toolTips_.Serves(window)) toolTips_.Create(window, Metrics(), Layout());
  toolTips_.Relay(message.msg, message.wParam, message.lParam);
}

// A button's tip is its part's (PartTip): the close buttons' name the page
// they close; a cut caption's tip is the whole caption.
bool TTabStrip::WmNotify(NMHDR& header) {
  const StripToolTips::Asked asked = toolTips_.AsksFor(header);
  switch (asked.kind) {
    case StripToolTips::Asked::Kind::Button: {
      const PartRef button{asked.button, asked.button == RowPart::ActiveClose ? control_.ActivePageIndex() : -1};
      toolTips_.AnswerTextRequest(header, PartTip(*this, button));
      return true;
    }
    case StripToolTips::Asked::Kind::CutCaption: {
      const TRzTabSheet* page = hover_.part == RowPart::Tab ? PageAt(hover_) : nullptr;
      toolTips_.AnswerTextRequest(header, page ? page->Caption() : std::wstring());
      return true;
    }
    case StripToolTips::Asked::Kind::Nothing: break;
  }
  return false;
}

// Whether a tab's caption is cut short (it ends in an ellipsis), in the font
// it is drawn in: bold on the active tab, the row's own font elsewhere.
bool TTabStrip::CaptionCut(const StripLayout& layout, int index) const {
  const TabBox box = layout.Tab(index);
  const int room = box.caption.right - box.caption.left;
  if (index == layout.active && control_.BoldCurrentTab()) return captionWidths_[static_cast<size_t>(index)] > room;
  // The bold width is the widest the caption gets: what fits in it fits in any font.
  if (captionWidths_[static_cast<size_t>(index)] <= room) return false;
  return MeasureCaption(control_.Pages(index)->Caption(), Font()) > room;
}

}  // namespace tabs
