// The control patterns of the tab row's UI Automation elements (see
// TabStripAutomation.h): what a client can ask of the row, a tab and a
// button, and do with them. Every action does what the mouse does, and
// nothing while the row takes no input.

#include <algorithm>
#include <cmath>

#include "PageControl.h"
#include "TabStrip.h"
#include "TabStripAutomation.h"
#include "TabStripAutomationAnswer.h"
#include "forms/Component.h"
#include "forms/OleAutomation.h"

namespace tabs {

using namespace forms;

namespace {

// The tabs the row shows whole: how far a large step scrolls.
int WholeTabsShown(const StripLayout& layout) noexcept {
  int whole = 0;
  for (int i = layout.firstVisible; i <= layout.lastShown; ++i) {
    if (!layout.Tab(i).clipped) ++whole;
  }
  return std::max(1, whole);
}

bool IsScrollAmount(uia::ScrollAmount amount) noexcept {
  return amount >= uia::ScrollAmount_LargeDecrement && amount <= uia::ScrollAmount_SmallIncrement;
}

}  // namespace

HRESULT StripAutomation::UseAndAnswer(TTabStrip& strip, PartRef part) {
  // The page control's handlers run in here and may destroy the row: what
  // they destroy stays in memory until the message loop comes round again.
  const HandlerScope handling;
  switch (UsePart(strip, part)) {
    case PartUse::Done: return S_OK;
    case PartUse::Refused: return uia::kInvalidOperation;
    case PartUse::NotEnabled: return uia::kElementNotEnabled;
    case PartUse::NoAction: break;
  }
  return uia::kInvalidOperation;
}

HRESULT StripAutomation::SetFocus() {
  return Answer([&](TTabStrip& strip, const StripLayout&, PartRef part) -> HRESULT {
    if (!strip.TakesInput()) return uia::kElementNotEnabled;
    if (part.part != RowPart::Row && part.part != RowPart::Tab) return uia::kInvalidOperation;
    if (!strip.CanFocus()) return uia::kInvalidOperation;
    // A tab takes the focus as the keys give it: the row has it, on that tab.
    if (part.part == RowPart::Tab) {
      const LifeWatch watch = strip.Watch();
      const HRESULT selected = UseAndAnswer(strip, part);
      if (FAILED(selected) || !watch.Alive() || !strip.CanFocus()) return selected;
    }
    strip.SetFocus();
    return S_OK;
  });
}

// --- ISelectionProvider: the row ---------------------------------------------------------

HRESULT StripAutomation::GetSelection(SAFEARRAY** selection) {
  if (!selection) return E_POINTER;
  *selection = nullptr;
  return Answer([&](const TTabStrip& strip, const StripLayout& layout, PartRef) -> HRESULT {
    const ULONG count = layout.active >= 0 ? 1 : 0;
    SAFEARRAY* array = NewSafeArray(VT_UNKNOWN, count);
    if (!array) return E_OUTOFMEMORY;
    if (count > 0) {
      StripAutomation* tab = ElementOf(strip, {RowPart::Tab, layout.active});
      // The array keeps a reference of its own.
      const HRESULT put = PutSafeArrayElement(array, 0, static_cast<IRawElementProviderSimple*>(tab));
      tab->Release();
      if (FAILED(put)) {
        DestroySafeArray(array);
        return put;
      }
    }
    *selection = array;
    return S_OK;
  });
}

HRESULT StripAutomation::get_CanSelectMultiple(BOOL* result) {
  if (!result) return E_POINTER;
  *result = FALSE;
  return S_OK;
}

HRESULT StripAutomation::get_IsSelectionRequired(BOOL* result) {
  if (!result) return E_POINTER;
  *result = TRUE;
  return S_OK;
}

// --- IScrollProvider: the row --------------------------------------------------------------

HRESULT StripAutomation::Scroll(uia::ScrollAmount horizontal, uia::ScrollAmount vertical) {
  if (!IsScrollAmount(horizontal) || !IsScrollAmount(vertical)) return E_INVALIDARG;
  // The row scrolls sideways only.
  if (vertical != uia::ScrollAmount_NoAmount) return uia::kInvalidOperation;
  return Answer([&](TTabStrip& strip, const StripLayout& layout, PartRef) -> HRESULT {
    if (!strip.TakesInput()) return uia::kElementNotEnabled;
    if (horizontal == uia::ScrollAmount_NoAmount) return S_OK;
    if (!layout.scrolls) return uia::kInvalidOperation;
    const bool small = horizontal == uia::ScrollAmount_SmallDecrement || horizontal == uia::ScrollAmount_SmallIncrement;
    const bool back = horizontal == uia::ScrollAmount_SmallDecrement || horizontal == uia::ScrollAmount_LargeDecrement;
    const int step = small ? 1 : WholeTabsShown(layout);
    strip.ScrollTo(layout.firstVisible + (back ? -step : step));
    return S_OK;
  });
}

HRESULT StripAutomation::SetScrollPercent(double horizontal, double vertical) {
  if (vertical != uia::kScrollPatternNoScroll) return uia::kInvalidOperation;
  if (horizontal != uia::kScrollPatternNoScroll && !(horizontal >= 0.0 && horizontal <= 100.0)) return E_INVALIDARG;
  return Answer([&](TTabStrip& strip, const StripLayout& layout, PartRef) -> HRESULT {
    if (!strip.TakesInput()) return uia::kElementNotEnabled;
    if (horizontal == uia::kScrollPatternNoScroll) return S_OK;
    if (!layout.scrolls) return uia::kInvalidOperation;
    strip.ScrollTo(static_cast<int>(std::lround(horizontal / 100.0 * layout.maxFirst)));
    return S_OK;
  });
}

HRESULT StripAutomation::get_HorizontalScrollPercent(double* result) {
  if (!result) return E_POINTER;
  *result = uia::kScrollPatternNoScroll;
  return Answer([&](const TTabStrip&, const StripLayout& layout, PartRef) {
    if (layout.scrolls) *result = layout.maxFirst > 0 ? 100.0 * layout.firstVisible / layout.maxFirst : 0.0;
    return S_OK;
  });
}

HRESULT StripAutomation::get_VerticalScrollPercent(double* result) {
  if (!result) return E_POINTER;
  *result = uia::kScrollPatternNoScroll;
  return S_OK;
}

HRESULT StripAutomation::get_HorizontalViewSize(double* result) {
  if (!result) return E_POINTER;
  *result = 100.0;
  return Answer([&](const TTabStrip&, const StripLayout& layout, PartRef) {
    // How much of all the tabs the row shows at once.
    const LONG shown = layout.tabsArea.right - layout.tabsArea.left;
    if (layout.scrolls && layout.tabsWidth > 0) *result = std::min(100.0, 100.0 * shown / layout.tabsWidth);
    return S_OK;
  });
}

HRESULT StripAutomation::get_VerticalViewSize(double* result) {
  if (!result) return E_POINTER;
  *result = 100.0;
  return S_OK;
}

HRESULT StripAutomation::get_HorizontallyScrollable(BOOL* result) {
  if (!result) return E_POINTER;
  *result = FALSE;
  return Answer([&](const TTabStrip&, const StripLayout& layout, PartRef) {
    *result = layout.scrolls ? TRUE : FALSE;
    return S_OK;
  });
}

HRESULT StripAutomation::get_VerticallyScrollable(BOOL* result) {
  if (!result) return E_POINTER;
  *result = FALSE;
  return S_OK;
}

// --- ISelectionItemProvider, IScrollItemProvider: a tab ------------------------------------

HRESULT StripAutomation::Select() {
  return Answer([&](TTabStrip& strip, const StripLayout&, PartRef part) { return UseAndAnswer(strip, part); });
}

// One tab is selected at a time, and always one: adding the selected tab
// changes nothing; adding another, or taking the selected one away, cannot be done.
HRESULT StripAutomation::AddToSelection() {
  return Answer([&](const TTabStrip& strip, const StripLayout& layout, PartRef part) -> HRESULT {
    if (!strip.TakesInput()) return uia::kElementNotEnabled;
    return part.tab == layout.active ? S_OK : uia::kInvalidOperation;
  });
}

HRESULT StripAutomation::RemoveFromSelection() {
  return Answer([&](const TTabStrip& strip, const StripLayout& layout, PartRef part) -> HRESULT {
    if (!strip.TakesInput()) return uia::kElementNotEnabled;
    return part.tab == layout.active ? uia::kInvalidOperation : S_OK;
  });
}

HRESULT StripAutomation::get_IsSelected(BOOL* result) {
  if (!result) return E_POINTER;
  *result = FALSE;
  return Answer([&](const TTabStrip&, const StripLayout& layout, PartRef part) {
    *result = part.tab == layout.active ? TRUE : FALSE;
    return S_OK;
  });
}

HRESULT StripAutomation::get_SelectionContainer(IRawElementProviderSimple** container) {
  if (!container) return E_POINTER;
  *container = nullptr;
  return Answer([&](const TTabStrip& strip, const StripLayout&, PartRef) {
    return HandOut(strip, {RowPart::Row, -1}, container);
  });
}

HRESULT StripAutomation::ScrollIntoView() {
  return Answer([&](TTabStrip& strip, const StripLayout&, PartRef part) -> HRESULT {
    if (!strip.TakesInput()) return uia::kElementNotEnabled;
    strip.ScrollIntoView(part.tab);
    return S_OK;
  });
}

// --- IInvokeProvider: a button -------------------------------------------------------------

HRESULT StripAutomation::Invoke() {
  return Answer([&](TTabStrip& strip, const StripLayout&, PartRef part) { return UseAndAnswer(strip, part); });
}

// --- IExpandCollapseProvider: the list of pages' button -----------------------------------

HRESULT StripAutomation::Expand() {
  return Answer([&](TTabStrip& strip, const StripLayout& layout, PartRef part) -> HRESULT {
    if (!PartEnabled(strip, layout, part)) return uia::kElementNotEnabled;
    if (!strip.PageListOpen()) strip.PostPartAction(part);
    return S_OK;
  });
}

HRESULT StripAutomation::Collapse() {
  return Answer([&](TTabStrip& strip, const StripLayout&, PartRef) -> HRESULT {
    // The list is the thread's menu while it is open.
    if (strip.PageListOpen()) EndMenu();
    return S_OK;
  });
}

HRESULT StripAutomation::get_ExpandCollapseState(uia::ExpandCollapseState* state) {
  if (!state) return E_POINTER;
  *state = uia::ExpandCollapseState_Collapsed;
  return Answer([&](const TTabStrip& strip, const StripLayout&, PartRef) {
    if (strip.PageListOpen()) *state = uia::ExpandCollapseState_Expanded;
    return S_OK;
  });
}

}  // namespace tabs
