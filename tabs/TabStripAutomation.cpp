/*
 * Answers UI Automation clients about the row of tabs and tells them of its changes, with one
 * element object for the row and one for a tab or button once it is needed. The row's element
 * makes the others in ElementOf and keeps them in tables, and they hold a reference on it in turn.
 * Questions about the row's present state go through Answer, which hands a lambda the strip, its
 * layout and the part the element stands for. Events start from the row's element, which finds or
 * makes the element they concern. ForgetTab and Disconnect empty the tables, which also undoes the
 * circle of references.
 */
#include "TabStripAutomation.h"

#include <cmath>
#include <new>

#include "PageControl.h"
#include "TabSheet.h"
#include "TabStrings.h"
#include "TabStrip.h"
#include "TabStripAutomationAnswer.h"
#include "UiaCore.h"
#include "forms/OleAutomation.h"
#include "forms/Text.h"

namespace tabs {

using namespace forms;

namespace {

// The slot of a button's element in the row's table.
size_t ButtonSlot(RowPart part) noexcept { return static_cast<size_t>(part); }

// A part that is neither the row nor a tab counts as a button, so a new kind of button needs no
// case here.
CONTROLTYPEID ControlTypeOf(RowPart part) noexcept {
  switch (part) {
    case RowPart::Row: return uia::kTabControlTypeId;
    case RowPart::Tab: return uia::kTabItemControlTypeId;
    default: return uia::kButtonControlTypeId;
  }
}

// The class names clients see: the row's window class, and names of the
// same family for the parts that have no window.
const wchar_t* ClassNameOf(RowPart part) noexcept {
  switch (part) {
    case RowPart::Row: return L"tabs.TabStrip";
    case RowPart::Tab: return L"tabs.TabItem";
    default: return L"tabs.TabRowButton";
  }
}

// An id that automation scripts can find a part by, the same from run to
// run: the row by its page control's name, a tab by its page's name or else
// by the name of the window docked in it (a page made in code has none of
// its own), the buttons by what they are.
std::wstring AutomationIdOf(const TTabStrip& strip, PartRef part, unsigned serial) {
  // A tab's index must be that of a page in the control, because the page is dereferenced
  // unchecked; Resolve answers false for a tab whose page has no index.
  switch (part.part) {
    case RowPart::Row: return strip.Control().Name().empty() ? L"TabRow" : strip.Control().Name();
    case RowPart::Tab: {
      const TRzTabSheet& page = *strip.Control().Pages(part.tab);
      if (!page.Name().empty()) return page.Name();
      // Only a page with exactly one control takes that control's name: with two or more, none of
      // them stands for the page.
      if (page.ControlCount() == 1 && !page.Controls(0)->Name().empty()) return page.Controls(0)->Name();
      // With neither name to use, the page's serial number tells it apart: serial 12 gives
      // "Page12".
      return L"Page" + NumberText(serial);
    }
    case RowPart::ActiveClose: return L"ActiveTabCloseButton";
    case RowPart::RowClose: return L"CloseButton";
    case RowPart::ScrollLeft: return L"ScrollLeftButton";
    case RowPart::ScrollRight: return L"ScrollRightButton";
    case RowPart::PageList: return L"PageListButton";
  }
  return {};
}

// The row itself and its tabs take the keyboard focus; the buttons do not.
bool Focusable(RowPart part) noexcept { return !IsButton(part); }

// The element with the keyboard focus: the active tab while the row has the
// focus, or the row itself when no tab is active.
bool HasFocus(const TTabStrip& strip, const StripLayout& layout, PartRef part) noexcept {
  // With tab 2 active and the row focused, only tab 2 answers true, and the row itself false; with
  // no active tab (active below 0) the row answers true. A button never does.
  if (!strip.Focused()) return false;
  if (part.part == RowPart::Tab) return part.tab == layout.active;
  return part.part == RowPart::Row && layout.active < 0;
}

}  // namespace

// --- life ---------------------------------------------------------------------------------

StripAutomation::StripAutomation(TTabStrip* strip, HWND window, StripAutomation* root, Identity identity,
                                 TRzTabSheet* page)
    : strip_(strip), window_(window), root_(root), identity_(identity), page_(page) {
  // A tab's or button's element keeps the row's element alive as long as a client holds on to it.
  // The row's own element has no root, so it holds no reference on itself.
  if (root_) root_->AddRef();
}

StripAutomation::~StripAutomation() {
  if (root_) root_->Release();
}

// The row's element is the only one given the strip; ElementOf passes null for the others. A
// non-null strip_ therefore marks a row's element that is still connected, which Disconnect and
// the Raise methods test.
StripAutomation* StripAutomation::ForRow(TTabStrip& strip) {
  return new StripAutomation(&strip, strip.Handle(), nullptr, Identity{});
}

LRESULT StripAutomation::ResultFor(WPARAM wParam, LPARAM lParam) {
  return uia::ReturnRawElementProvider(window_, wParam, lParam, this);
}

// Cuts the row's element and those in its tables off from UI Automation. strip_ is cleared before
// any call leaves this object, so a second call returns at once and no event is raised from here
// on. Emptying the tables matters for memory too: each element in them holds a reference on this
// one, so none of them would be freed while the tables kept theirs.
void StripAutomation::Disconnect() noexcept {
  if (!strip_) return;
  strip_ = nullptr;
  for (StripAutomation*& button : buttons_) {
    // A slot stays null until its button's element is first needed.
    if (!button) continue;
    // UI Automation is told while the table's reference still keeps the element alive; Release may
    // delete it.
    uia::DisconnectProvider(button);
    button->Release();
    button = nullptr;
  }
  for (auto& [serial, tab] : tabs_) {
    uia::DisconnectProvider(tab);
    tab->Release();
  }
  tabs_.clear();
  uia::DisconnectProvider(this);
  // The window's provider is gone: UI Automation lets go of what it kept for it.
  uia::ReturnRawElementProvider(window_, 0, 0, nullptr);
}

// The answer depends only on the element's identity, not on the row's state, so an element offers
// the same interfaces for life, as COM requires. Each interface has its own cast because each base
// has its own place in the object. IUnknown is always reached through IRawElementProviderSimple,
// so that clients can compare two elements by that pointer.
HRESULT StripAutomation::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  const RowPart part = identity_.part;
  if (riid == __uuidof(IUnknown) || riid == __uuidof(IRawElementProviderSimple)) {
    *object = static_cast<IRawElementProviderSimple*>(this);
  } else if (riid == __uuidof(IRawElementProviderFragment)) {
    *object = static_cast<IRawElementProviderFragment*>(this);
  } else if (IsRow() && riid == __uuidof(IRawElementProviderFragmentRoot)) {
    *object = static_cast<IRawElementProviderFragmentRoot*>(this);
  } else if (IsRow() && riid == __uuidof(uia::ISelectionProvider)) {
    *object = static_cast<uia::ISelectionProvider*>(this);
  } else if (IsRow() && riid == __uuidof(uia::IScrollProvider)) {
    *object = static_cast<uia::IScrollProvider*>(this);
  } else if (part == RowPart::Tab && riid == __uuidof(uia::ISelectionItemProvider)) {
    *object = static_cast<uia::ISelectionItemProvider*>(this);
  } else if (part == RowPart::Tab && riid == __uuidof(uia::IScrollItemProvider)) {
    *object = static_cast<uia::IScrollItemProvider*>(this);
  } else if (IsButton(part) && part != RowPart::PageList && riid == __uuidof(uia::IInvokeProvider)) {
    *object = static_cast<uia::IInvokeProvider*>(this);
  } else if (part == RowPart::PageList && riid == __uuidof(uia::IExpandCollapseProvider)) {
    *object = static_cast<uia::IExpandCollapseProvider*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

// Interlocked, because references can be taken and given back on different threads.
ULONG StripAutomation::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG StripAutomation::Release() {
  // The count is kept in a local, since the member is gone once the object has deleted itself.
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

// --- answering ----------------------------------------------------------------------------

bool StripAutomation::Resolve(const TTabStrip& strip, const StripLayout& layout, PartRef& part) const noexcept {
  // An element remembers its page, not a position. If tab 3 is asked about after page 1 was
  // removed, its element resolves to index 2 and goes on describing the same page.
  if (identity_.part == RowPart::Tab) {
    // The page, wherever it is now in the row; gone with it.
    const int index = strip.Control().IndexOfPage(page_.Get());
    part = {RowPart::Tab, index};
    return index >= 0;
  }
  // The close button on the active tab belongs to whichever tab is active now, so it takes that
  // index; other buttons have no tab, hence -1. The element of a button that is not shown stays in
  // its slot, and resolves again when the button comes back.
  part = {identity_.part, identity_.part == RowPart::ActiveClose ? layout.active : -1};
  return PartShown(strip, layout, part);
}

// Finds the element of a part, or makes it on first use, so that a part keeps one object between
// requests. It must be called on the row's element, which becomes the root of what it makes. The
// caller gets a reference of its own and has to release it. For a tab, the index must be that of a
// page in the control.
StripAutomation* StripAutomation::ElementOf(const TTabStrip& strip, PartRef part) {
  StripAutomation* element = nullptr;
  if (part.part == RowPart::Row) {
    element = this;
  } else if (part.part == RowPart::Tab) {
    TRzTabSheet* page = strip.Control().Pages(part.tab);
    const unsigned serial = page->Serial();
    auto found = tabs_.find(serial);
    if (found == tabs_.end()) {
      // Made before it has a place in the map: without the memory for
      // either, the map is left as it was.
      auto* made = new StripAutomation(nullptr, window_, this, Identity{RowPart::Tab, serial}, page);
      try {
        found = tabs_.emplace(serial, made).first;
      } catch (...) {
        // Drops the only reference, which deletes the new element and gives back the one it took
        // on the row.
        made->Release();
        throw;
      }
    }
    element = found->second;
  } else {
    StripAutomation*& slot = buttons_[ButtonSlot(part.part)];
    // The slot keeps the reference the element is made with. If making it fails, the slot stays
    // null and the next request tries again.
    if (!slot) slot = new StripAutomation(nullptr, window_, this, Identity{part.part, 0});
    element = slot;
  }
  // This reference is the caller's, on top of the table's.
  element->AddRef();
  return element;
}

int StripAutomation::RuntimeIdOf(Identity identity, int (&id)[3]) noexcept {
  // Tabs and buttons apart: a tab by its page's serial number, a button by what it is.
  id[0] = uia::kAppendRuntimeId;
  // A tab whose page has serial 7 gets {append, 1, 7}. The middle number keeps it apart from a
  // button whose part happens to have the value 7, which gets {append, 2, 7}. The leading constant
  // has UI Automation put the window's own id in front, so two rows do not clash.
  id[1] = identity.part == RowPart::Tab ? 1 : 2;
  id[2] = identity.part == RowPart::Tab ? static_cast<int>(identity.serial) : static_cast<int>(identity.part);
  return 3;
}

// --- IRawElementProviderSimple ------------------------------------------------------------

HRESULT StripAutomation::get_ProviderOptions(ProviderOptions* options) {
  if (!options) return E_POINTER;
  // Calls come to this object on any thread; it takes them to the window's
  // thread itself (see the header).
  *options = ProviderOptions_ServerSideProvider;
  return S_OK;
}

HRESULT StripAutomation::GetPatternProvider(PATTERNID pattern, IUnknown** provider) {
  if (!provider) return E_POINTER;
  *provider = nullptr;
  const RowPart part = identity_.part;
  // These pairs must match the interfaces in QueryInterface: UI Automation asks the object
  // returned here for the pattern's interface. The list button expands and collapses, as it opens
  // a menu, and so is left out of Invoke.
  const bool supported =
      (IsRow() && (pattern == UIA_SelectionPatternId || pattern == UIA_ScrollPatternId)) ||
      (part == RowPart::Tab && (pattern == UIA_SelectionItemPatternId || pattern == UIA_ScrollItemPatternId)) ||
      (IsButton(part) && part != RowPart::PageList && pattern == UIA_InvokePatternId) ||
      (part == RowPart::PageList && pattern == UIA_ExpandCollapsePatternId);
  // A pattern the element lacks is not an error: the answer is success with a null provider.
  if (!supported) return S_OK;
  *provider = static_cast<IRawElementProviderSimple*>(this);
  AddRef();
  return S_OK;
}

HRESULT StripAutomation::GetPropertyValue(PROPERTYID property, VARIANT* value) {
  if (!value) return E_POINTER;
  // Emptied first, so that the value is valid to read and clear even when Answer fails before
  // PropertyOf runs.
  SetEmpty(value);
  return Answer([&](const TTabStrip& strip, const StripLayout& layout, PartRef part) {
    return PropertyOf(strip, layout, part, property, value);
  });
}

HRESULT StripAutomation::PropertyOf(const TTabStrip& strip, const StripLayout& layout, PartRef part,
                                    PROPERTYID property, VARIANT* value) {
  switch (property) {
    case UIA_ControlTypePropertyId: SetInt(value, ControlTypeOf(part.part)); return S_OK;
    case UIA_NamePropertyId: return SetText(value, PartName(strip, part));
    case UIA_AutomationIdPropertyId: return SetText(value, AutomationIdOf(strip, part, identity_.serial));
    case UIA_ClassNamePropertyId: return SetText(value, ClassNameOf(part.part));
    case UIA_FrameworkIdPropertyId: return SetText(value, L"Win32");
    case UIA_HelpTextPropertyId: {
      const std::wstring help = PartHelp(strip, part);
      // A part without help leaves the value empty, which means no answer, rather than giving an
      // empty text. The shortcut below is treated alike.
      return help.empty() ? S_OK : SetText(value, help);
    }
    case UIA_AcceleratorKeyPropertyId: {
      const std::wstring key = PartShortcut(part);
      return key.empty() ? S_OK : SetText(value, key);
    }
    case UIA_IsEnabledPropertyId: SetBool(value, PartEnabled(strip, part)); return S_OK;
    case UIA_OrientationPropertyId:
      // The row's tabs stand side by side; a part of it has no orientation.
      if (part.part == RowPart::Row) SetInt(value, uia::kOrientationHorizontal);
      return S_OK;
    case UIA_IsOffscreenPropertyId:
      // A tab scrolled out of view is off screen, and so is every part while the window is hidden.
      SetBool(value, !IsWindowVisible(window_) || PartScrolledAway(layout, part));
      return S_OK;
    case UIA_IsKeyboardFocusablePropertyId: SetBool(value, Focusable(part.part)); return S_OK;
    case UIA_HasKeyboardFocusPropertyId: SetBool(value, HasFocus(strip, layout, part)); return S_OK;
    case UIA_SelectionItemIsSelectedPropertyId:
      if (part.part == RowPart::Tab) SetBool(value, part.tab == layout.active);
      return S_OK;
    case UIA_PositionInSetPropertyId:
      // Counted from 1: the first of five tabs answers 1, and the size of its set is 5. Buttons
      // are not part of the set.
      if (part.part == RowPart::Tab) SetInt(value, part.tab + 1);
      return S_OK;
    case UIA_SizeOfSetPropertyId:
      if (part.part == RowPart::Tab) SetInt(value, strip.Control().PageCount());
      return S_OK;
    default: return S_OK;  // empty: UI Automation asks the window's own provider, or uses its default
  }
}

HRESULT StripAutomation::get_HostRawElementProvider(IRawElementProviderSimple** host) {
  if (!host) return E_POINTER;
  *host = nullptr;
  // Only the row has a window of its own for a host; null tells UI Automation that a tab or button
  // is drawn inside another element.
  if (!IsRow()) return S_OK;
  return Answer(
      [&](const TTabStrip&, const StripLayout&, PartRef) { return uia::HostProviderFromHwnd(window_, host); });
}

// --- IRawElementProviderFragment ------------------------------------------------------------

bool StripAutomation::Navigate(const TTabStrip& strip, const StripLayout& layout, PartRef from,
                               NavigateDirection direction, PartRef& to) const noexcept {
  // Finds the part next to another without making any element. With three tabs and two buttons
  // there are five children: positions 0 to 2 are tabs, 3 and 4 buttons. The next sibling of tab 2
  // is thus the first button, and the last button has none, since 5 is past the end.
  const int tabs = strip.Control().PageCount();
  const RowButtons buttons = ButtonsOf(layout);
  // The row's children in order: the tabs, then its buttons; -1 and
  // `children` are beyond either end.
  const int children = tabs + buttons.count;
  const auto child = [&](int position) -> PartRef {
    if (position < tabs) return {RowPart::Tab, position};
    return {buttons.parts[position - tabs], -1};
  };
  const auto position = [&](PartRef part) {
    if (part.part == RowPart::Tab) return part.tab;
    for (int i = 0; i < buttons.count; ++i) {
      if (buttons.parts[i] == part.part) return tabs + i;
    }
    return -1;
  };
  // The close button on the active tab is a child of that tab and not of the row; other tabs have
  // no children.
  const bool activeTabHasClose = from.part == RowPart::Tab && from.tab == layout.active && layout.hasActiveClose;
  switch (direction) {
    case NavigateDirection_Parent:
      if (from.part == RowPart::Row) return false;  // the window's own provider answers
      to = from.part == RowPart::ActiveClose ? PartRef{RowPart::Tab, layout.active} : PartRef{RowPart::Row, -1};
      return true;
    case NavigateDirection_FirstChild:
    case NavigateDirection_LastChild:
      if (from.part == RowPart::Row && children > 0) {
        to = child(direction == NavigateDirection_FirstChild ? 0 : children - 1);
        return true;
      }
      // It is the tab's only child, so it is both the first and the last.
      if (activeTabHasClose) {
        to = {RowPart::ActiveClose, -1};
        return true;
      }
      return false;
    case NavigateDirection_NextSibling:
    case NavigateDirection_PreviousSibling: {
      // The row's siblings are a matter for its window, and the close button on the active tab is
      // an only child.
      if (from.part == RowPart::Row || from.part == RowPart::ActiveClose) return false;
      const int next = position(from) + (direction == NavigateDirection_NextSibling ? 1 : -1);
      if (next < 0 || next >= children) return false;
      to = child(next);
      return true;
    }
  }
  return false;
}

HRESULT StripAutomation::Navigate(NavigateDirection direction, IRawElementProviderFragment** element) {
  if (!element) return E_POINTER;
  *element = nullptr;
  return Answer([&](const TTabStrip& strip, const StripLayout& layout, PartRef part) {
    PartRef to;
    // Nothing in that direction is an ordinary answer: success, with the element left null.
    if (!Navigate(strip, layout, part, direction, to)) return S_OK;
    return HandOut(strip, to, element);
  });
}

// Works from the identity alone and not through Answer, so a tab or button can still tell its id
// after it has left the row.
HRESULT StripAutomation::GetRuntimeId(SAFEARRAY** id) {
  if (!id) return E_POINTER;
  *id = nullptr;
  // The row is its window's element: UI Automation makes its id from the window.
  if (IsRow()) return S_OK;
  int parts[3];
  const int count = RuntimeIdOf(identity_, parts);
  SAFEARRAY* array = NewSafeArray(VT_I4, static_cast<ULONG>(count));
  if (!array) return E_OUTOFMEMORY;
  for (LONG i = 0; i < count; ++i) {
    LONG value = parts[i];
    if (FAILED(PutSafeArrayElement(array, i, &value))) {
      // The caller sees null along with the error, so the half-filled array has to be freed here.
      DestroySafeArray(array);
      return E_OUTOFMEMORY;
    }
  }
  *id = array;
  return S_OK;
}

HRESULT StripAutomation::get_BoundingRectangle(UiaRect* rect) {
  if (!rect) return E_POINTER;
  *rect = {};
  return Answer([&](const TTabStrip& strip, const StripLayout& layout, PartRef part) {
    // In screen pixels: the program is aware of the density, so these are the screen's own.
    RECT r = PartRect(strip, layout, part);
    // An empty rectangle has to be caught before it is mapped: moved to the screen it would have a
    // position, whereas all zeros say that the part has no place there.
    if (IsRectEmpty(&r)) return S_OK;
    // The rectangle is mapped as two points, its corners. With the client area at (100, 200) on
    // the screen, a tab at {10, 0, 90, 24} becomes {110, 200, 190, 224}, reported as left 110, top
    // 200, width 80 and height 24.
    MapWindowPoints(window_, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    *rect = {static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right - r.left),
             static_cast<double>(r.bottom - r.top)};
    return S_OK;
  });
}

HRESULT StripAutomation::GetEmbeddedFragmentRoots(SAFEARRAY** roots) {
  if (!roots) return E_POINTER;
  *roots = nullptr;
  // Null with success: no other fragment roots are hosted inside the row.
  return S_OK;
}

HRESULT StripAutomation::get_FragmentRoot(IRawElementProviderFragmentRoot** root) {
  if (!root) return E_POINTER;
  *root = nullptr;
  return Answer([&](const TTabStrip& strip, const StripLayout&, PartRef) {
    return HandOut(strip, {RowPart::Row, -1}, root);
  });
}

// --- IRawElementProviderFragmentRoot ----------------------------------------------------------

HRESULT StripAutomation::ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** element) {
  if (!element) return E_POINTER;
  *element = nullptr;
  return Answer([&](const TTabStrip& strip, const StripLayout& layout, PartRef) {
    // The point comes in screen coordinates with fractions, and is rounded to the nearest pixel:
    // 10.6 becomes 11.
    POINT point{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
    ScreenToClient(window_, &point);
    RECT client{0, 0, strip.Width(), strip.Height()};
    if (!PtInRect(&client, point)) return S_OK;
    // Unlike MSAA's accHitTest, this does not turn the close button on the active tab into its
    // tab: the button has an element of its own here.
    return HandOut(strip, HitTest(strip.Metrics(), layout, point), element);
  });
}

HRESULT StripAutomation::GetFocus(IRawElementProviderFragment** element) {
  if (!element) return E_POINTER;
  *element = nullptr;
  return Answer([&](const TTabStrip& strip, const StripLayout& layout, PartRef) {
    // Null when the focus is elsewhere, or on the row itself.
    if (!strip.Focused() || layout.active < 0) return S_OK;
    return HandOut(strip, {RowPart::Tab, layout.active}, element);
  });
}

// --- events -------------------------------------------------------------------------------------

void StripAutomation::RaiseEvent(PartRef part, EVENTID event) {
  // Without listeners no element is looked up or made, so the row's changes cost next to nothing.
  // The same test guards the other Raise methods.
  if (!strip_ || !uia::ClientsAreListening()) return;
  StripAutomation* element = ElementOf(*strip_, part);
  uia::RaiseAutomationEvent(element, event);
  element->Release();
}

void StripAutomation::RaisePropertyChanged(PartRef part, PROPERTYID property, const VARIANT& before,
                                           const VARIANT& after) {
  if (!strip_ || !uia::ClientsAreListening()) return;
  StripAutomation* element = ElementOf(*strip_, part);
  uia::RaisePropertyChangedEvent(element, property, before, after);
  element->Release();
}

// An added child is announced by its own element, with its own runtime id, so the part must
// already be in the row when this is called.
void StripAutomation::RaiseAdded(PartRef part) {
  if (!strip_ || !uia::ClientsAreListening()) return;
  StripAutomation* element = ElementOf(*strip_, part);
  int id[3];
  // The id array is filled while the arguments are evaluated, which is complete before the call
  // itself begins.
  uia::RaiseStructureChangedEvent(element, uia::StructureChangeType_ChildAdded, id,
                                  RuntimeIdOf(element->identity_, id));
  element->Release();
}

// A removed child is announced by its parent, with the child's runtime id. That id is built from
// the serial number passed in, because the page may no longer be there to ask; the result equals
// the one the child's element gave while it was in the row.
void StripAutomation::RaiseRemoved(PartRef parent, RowPart removed, unsigned serial) {
  if (!strip_ || !uia::ClientsAreListening()) return;
  StripAutomation* element = ElementOf(*strip_, parent);
  int id[3];
  const Identity identity{removed, removed == RowPart::Tab ? serial : 0};
  uia::RaiseStructureChangedEvent(element, uia::StructureChangeType_ChildRemoved, id, RuntimeIdOf(identity, id));
  element->Release();
}

// One event stands for many children coming or going. It is raised on the row's element itself, so
// no element is made for the tabs concerned.
void StripAutomation::RaiseManyChanged(bool added) {
  if (!strip_ || !uia::ClientsAreListening()) return;
  // The row is its window's element: its runtime id is the window's.
  int id[2] = {uia::kWindowRuntimeId, static_cast<int>(reinterpret_cast<INT_PTR>(window_))};
  uia::RaiseStructureChangedEvent(
      this, added ? uia::StructureChangeType_ChildrenBulkAdded : uia::StructureChangeType_ChildrenBulkRemoved, id, 2);
}

// Lets go of the element of a page that leaves the row. A serial without an element is normal, as
// elements are made only when needed.
void StripAutomation::ForgetTab(unsigned serial) {
  const auto found = tabs_.find(serial);
  if (found == tabs_.end()) return;
  StripAutomation* element = found->second;
  // Taken out of the map before UI Automation is called, so that the map no longer offers the
  // element by then. The table's reference, now held here, keeps it alive until the Release below;
  // a client may still hold others.
  tabs_.erase(found);
  uia::DisconnectProvider(element);
  element->Release();
}

}  // namespace tabs
