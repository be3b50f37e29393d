// The control patterns of the tab row's UI Automation elements (see
// TabStripAutomation.h): what a client can ask of the row, a tab and a
// button, and do with them. Every action is one of the row's commands
// (RowCommands.h): it does what the mouse does, and nothing while the row
// takes no input.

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

// A client's request is one of the row's commands on the page it names now:
// what runs the application's handlers waits for the next turn of the loop,
// and the call returns at once (RowCommandQueue).
HRESULT StripAutomation::Ask(TTabStrip& strip, RowCommand command, TRzTabSheet* page) {
  switch (strip.AskCommand(command, page)) {
    case RowCommandQueue::Answer::Done:
    case RowCommandQueue::Answer::Queued: return S_OK;
    case RowCommandQueue::Answer::NotAvailable: break;
  }
  return uia::kElementNotEnabled;
}

HRESULT StripAutomation::SetFocus() {
  return Answer([&](TTabStrip& strip, const StripLayout&, PartRef part) -> HRESULT {
    if (!RowTakesInput(strip)) return uia::kElementNotEnabled;
    if (part.part != RowPart::Row && part.part != RowPart::Tab) return uia::kInvalidOperation;
    if (!strip.CanFocus()) return uia::kInvalidOperation;
    // A tab takes the focus as the keys give it: the row has it, on that tab.
    if (part.part == RowPart::Tab) return Ask(strip, RowCommand::FocusTab, page_.Get());
    // The row itself: only the focus moves, and no handler runs.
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
    if (!RowTakesInput(strip)) return uia::kElementNotEnabled;
    if (horizontal == uia::ScrollAmount_NoAmount) return S_OK;
    if (!layout.scrolls) return uia::kInvalidOperation;
    const bool small = horizontal == uia::ScrollAmount_SmallDecrement || horizontal == uia::ScrollAmount_SmallIncrement;
    const bool back = horizontal == uia::ScrollAmount_SmallDecrement || horizontal == uia::ScrollAmount_LargeDecrement;
    // A small step is a tab; a large one as many as the row shows whole. At
    // either end the row stays where it is.
    const int step = small ? 1 : WholeTabsShown(layout);
    const int first = std::clamp(layout.firstVisible + (back ? -step : step), 0, layout.maxFirst);
    return Ask(strip, RowCommand::ScrollToTab, strip.Control().PageAt(first));
  });
}

HRESULT StripAutomation::SetScrollPercent(double horizontal, double vertical) {
  if (vertical != uia::kScrollPatternNoScroll) return uia::kInvalidOperation;
  if (horizontal != uia::kScrollPatternNoScroll && !(horizontal >= 0.0 && horizontal <= 100.0)) return E_INVALIDARG;
  return Answer([&](TTabStrip& strip, const StripLayout& layout, PartRef) -> HRESULT {
    if (!RowTakesInput(strip)) return uia::kElementNotEnabled;
    if (horizontal == uia::kScrollPatternNoScroll) return S_OK;
    if (!layout.scrolls) return uia::kInvalidOperation;
    const int first = static_cast<int>(std::lround(horizontal / 100.0 * layout.maxFirst));
    return Ask(strip, RowCommand::ScrollToTab, strip.Control().PageAt(std::clamp(first, 0, layout.maxFirst)));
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
  return Answer(
      [&](TTabStrip& strip, const StripLayout&, PartRef) { return Ask(strip, RowCommand::ActivatePage, page_.Get()); });
}

// One tab is selected at a time, and always one: adding the selected tab
// changes nothing; adding another, or taking the selected one away, cannot be done.
HRESULT StripAutomation::AddToSelection() {
  return Answer([&](const TTabStrip& strip, const StripLayout& layout, PartRef part) -> HRESULT {
    if (!RowTakesInput(strip)) return uia::kElementNotEnabled;
    return part.tab == layout.active ? S_OK : uia::kInvalidOperation;
  });
}

HRESULT StripAutomation::RemoveFromSelection() {
  return Answer([&](const TTabStrip& strip, const StripLayout& layout, PartRef part) -> HRESULT {
    if (!RowTakesInput(strip)) return uia::kElementNotEnabled;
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
  return Answer(
      [&](TTabStrip& strip, const StripLayout&, PartRef) { return Ask(strip, RowCommand::ShowTab, page_.Get()); });
}

// --- IInvokeProvider: a button -------------------------------------------------------------

HRESULT StripAutomation::Invoke() {
  return Answer([&](TTabStrip& strip, const StripLayout&, PartRef part) -> HRESULT {
    PartCommand command{};
    if (!CommandOfPart(strip, part, command)) return uia::kInvalidOperation;
    const HRESULT asked = Ask(strip, command.command, command.page);
    // The button was pressed, as a click presses it: clients hear so.
    if (SUCCEEDED(asked)) strip.Events().Invoked(part);
    return asked;
  });
}

// --- IExpandCollapseProvider: the list of pages' button -----------------------------------

HRESULT StripAutomation::Expand() {
  return Answer([&](TTabStrip& strip, const StripLayout&, PartRef) -> HRESULT {
    if (strip.PageListOpen()) return S_OK;
    return Ask(strip, RowCommand::ShowPageList, nullptr);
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
