#pragma once
// The UI Automation provider interfaces and identifiers that the tab row
// implements and that this toolchain's headers lack: the control patterns
// (Invoke, Selection, SelectionItem, Scroll, ScrollItem, ExpandCollapse),
// the control types and events the row reports, and the enumerations their
// methods take. The element interfaces themselves (IRawElementProviderSimple,
// ...Fragment, ...FragmentRoot) come from <uiautomationcore.h>.
//
// Written from the platform's documentation. A declaration with a method out
// of order would call the wrong method on a user's machine, so every one is
// checked, id and method order, against an independent declaration of the
// same interface by a test (tests/declarations).

#include <windows.h>

#include <objbase.h>
#include <oleacc.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

namespace tabs::uia {

// Control types.
inline constexpr CONTROLTYPEID kButtonControlTypeId = 50000;
inline constexpr CONTROLTYPEID kMenuItemControlTypeId = 50011;
inline constexpr CONTROLTYPEID kTabControlTypeId = 50018;
inline constexpr CONTROLTYPEID kTabItemControlTypeId = 50019;

// Events.
inline constexpr EVENTID kStructureChangedEventId = 20002;
inline constexpr EVENTID kAutomationPropertyChangedEventId = 20004;
inline constexpr EVENTID kAutomationFocusChangedEventId = 20005;
inline constexpr EVENTID kInvokeInvokedEventId = 20009;
inline constexpr EVENTID kSelectionItemElementSelectedEventId = 20012;

// Errors a provider answers with.
inline constexpr HRESULT kElementNotEnabled = static_cast<HRESULT>(0x80040200L);
inline constexpr HRESULT kElementNotAvailable = static_cast<HRESULT>(0x80040201L);
inline constexpr HRESULT kInvalidOperation = static_cast<HRESULT>(0x80131509L);
inline constexpr HRESULT kTimeout = static_cast<HRESULT>(0x80131505L);

// A runtime id that starts with this is made unique by UI Automation, which
// puts the id of the element's window in front of the rest.
inline constexpr int kAppendRuntimeId = 3;
// The first part of the runtime id of a window's own element; the window's
// handle is the second.
inline constexpr int kWindowRuntimeId = 42;
// The row lays its parts out side by side.
inline constexpr int kOrientationHorizontal = 1;
// What WM_GETOBJECT's lParam holds when UI Automation asks for a window's provider.
inline constexpr LPARAM kRootObjectId = -25;

// Scroll pattern: a percentage that says "does not scroll this way".
inline constexpr double kScrollPatternNoScroll = -1.0;

enum ScrollAmount {
  ScrollAmount_LargeDecrement = 0,
  ScrollAmount_SmallDecrement = 1,
  ScrollAmount_NoAmount = 2,
  ScrollAmount_LargeIncrement = 3,
  ScrollAmount_SmallIncrement = 4,
};

enum ExpandCollapseState {
  ExpandCollapseState_Collapsed = 0,
  ExpandCollapseState_Expanded = 1,
  ExpandCollapseState_PartiallyExpanded = 2,
  ExpandCollapseState_LeafNode = 3,
};

enum StructureChangeType {
  StructureChangeType_ChildAdded = 0,
  StructureChangeType_ChildRemoved = 1,
  StructureChangeType_ChildrenInvalidated = 2,
  StructureChangeType_ChildrenBulkAdded = 3,
  StructureChangeType_ChildrenBulkRemoved = 4,
  StructureChangeType_ChildrenReordered = 5,
};

// Interfaces are destroyed through Release, never through a pointer to one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

struct IInvokeProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};

struct ISelectionProvider : IUnknown {
  // An array of IRawElementProviderSimple pointers (VT_UNKNOWN).
  virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CanSelectMultiple(BOOL* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsSelectionRequired(BOOL* result) = 0;
};

struct ISelectionItemProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Select() = 0;
  virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple** result) = 0;
};

struct IScrollProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Scroll(ScrollAmount horizontalAmount, ScrollAmount verticalAmount) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetScrollPercent(double horizontalPercent, double verticalPercent) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_HorizontalScrollPercent(double* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_VerticalScrollPercent(double* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_HorizontalViewSize(double* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_VerticalViewSize(double* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_HorizontallyScrollable(BOOL* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_VerticallyScrollable(BOOL* result) = 0;
};

struct IScrollItemProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE ScrollIntoView() = 0;
};

struct IExpandCollapseProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Expand() = 0;
  virtual HRESULT STDMETHODCALLTYPE Collapse() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ExpandCollapseState(ExpandCollapseState* result) = 0;
};

#pragma GCC diagnostic pop

}  // namespace tabs::uia

__CRT_UUID_DECL(tabs::uia::IInvokeProvider, 0x54fcb24b, 0xe18e, 0x47a2, 0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75, 0x99, 0xa2)
__CRT_UUID_DECL(tabs::uia::ISelectionProvider, 0xfb8b03af, 0x3bdf, 0x48d4, 0xbd, 0x36, 0x1a, 0x65, 0x79, 0x3b, 0xe1,
                0x68)
__CRT_UUID_DECL(tabs::uia::ISelectionItemProvider, 0x2acad808, 0xb2d4, 0x452d, 0xa4, 0x07, 0x91, 0xff, 0x1a, 0xd1, 0x67,
                0xb2)
__CRT_UUID_DECL(tabs::uia::IScrollProvider, 0xb38b8077, 0x1fc3, 0x42a5, 0x8c, 0xae, 0xd4, 0x0c, 0x22, 0x15, 0x05, 0x5a)
__CRT_UUID_DECL(tabs::uia::IScrollItemProvider, 0x2360c714, 0x4bf1, 0x4b26, 0xba, 0x65, 0x9b, 0x21, 0x31, 0x61, 0x27,
                0xeb)
__CRT_UUID_DECL(tabs::uia::IExpandCollapseProvider, 0xd847d3a5, 0xcab0, 0x4a98, 0x8c, 0x32, 0xec, 0xb4, 0x5c, 0x59,
                0xad, 0x24)
