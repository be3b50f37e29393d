#pragma once
// What UI Automation clients (Narrator, automation tools) see of a tab row:
// a native provider for the row's window, beside the MSAA object of
// TabStripAccessible, telling the same (TabStripParts).
//
// The tree: the row, a Tab, is the root of a fragment; its children are a
// TabItem for each page, in order, then the buttons it shows, as the
// screen shows them (ButtonsOf: the two scroll arrows and the button that
// lists every page while the row scrolls, then the close button at its
// end); the close button on the active tab is a child of that tab's item.
// The row has the Selection
// pattern (one tab selected, always one while there are pages) and Scroll
// (horizontal only, a tab a step, as the arrows scroll); each TabItem has
// SelectionItem (Select does what a click on the tab does) and ScrollItem;
// each button has Invoke (a close goes through OnClose), but the button that
// lists every page, which has ExpandCollapse. Every action is one of the
// row's commands; those that may run the application's handlers (Select,
// SetFocus on a tab, Invoke on a close button, Expand) run once the call has
// returned, on the page the element stands for, and a scroll runs at once. While the row takes no input (a modal dialog
// disables the window behind it) every element reports IsEnabled false and
// every action answers UIA_E_ELEMENTNOTENABLED.
//
// Each element is one object for as long as it exists: a tab's object
// stands for its page whatever the page's place, and goes when the page
// goes; the row's object keeps the others. Once the row's window is gone,
// every object answers UIA_E_ELEMENTNOTAVAILABLE.
//
// Threads: a client's calls may arrive on any thread. Each call runs on the
// row's window thread (forms/WindowThreadCall.h), where alone the row is
// read or changed; the objects keep nothing else that changes but their
// reference counts, which are atomic.

#include <windows.h>

#include <unordered_map>

#include "TabStripParts.h"
#include "UiaInterfaces.h"
#include "forms/Component.h"

namespace tabs {

class TTabStrip;
class TRzTabSheet;

// COM objects are destroyed by Release, never through an interface pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class StripAutomation final : public IRawElementProviderSimple,
                              public IRawElementProviderFragment,
                              public IRawElementProviderFragmentRoot,
                              public uia::ISelectionProvider,
                              public uia::IScrollProvider,
                              public uia::ISelectionItemProvider,
                              public uia::IScrollItemProvider,
                              public uia::IInvokeProvider,
                              public uia::IExpandCollapseProvider {
 public:
  // The row's own element, for the row's window (one reference, the caller's).
  static StripAutomation* ForRow(TTabStrip& strip);

  // The answer to WM_GETOBJECT for UiaRootObjectId.
  LRESULT ResultFor(WPARAM wParam, LPARAM lParam);
  // The row is going: every element answers that it is gone from now on,
  // and UI Automation is told so.
  void Disconnect() noexcept;

  // What the row tells its clients, on its window's thread (StripEvents
  // decides what, and when). Each does nothing unless a client listens.
  void RaiseEvent(PartRef part, EVENTID event);
  void RaisePropertyChanged(PartRef part, PROPERTYID property, const VARIANT& before, const VARIANT& after);
  // A part that came, told on the part itself; one that went, told on its
  // parent (the row, or for the close button on the active tab that tab);
  // several at once, told on the row in one event.
  void RaiseAdded(PartRef part);
  void RaiseRemoved(PartRef parent, RowPart removed, unsigned serial);
  void RaiseManyChanged(bool added);
  // A page's tab is gone: the element that stood for it answers so from now on.
  void ForgetTab(unsigned serial);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IRawElementProviderSimple
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override;
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override;
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override;
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override;
  // IRawElementProviderFragment
  HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction, IRawElementProviderFragment** element) override;
  HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** id) override;
  HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* rect) override;
  HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** roots) override;
  HRESULT STDMETHODCALLTYPE SetFocus() override;
  HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** root) override;
  // IRawElementProviderFragmentRoot (the row only)
  HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y,
                                                     IRawElementProviderFragment** element) override;
  HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** element) override;
  // ISelectionProvider (the row)
  HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** selection) override;
  HRESULT STDMETHODCALLTYPE get_CanSelectMultiple(BOOL* result) override;
  HRESULT STDMETHODCALLTYPE get_IsSelectionRequired(BOOL* result) override;
  // IScrollProvider (the row)
  HRESULT STDMETHODCALLTYPE Scroll(uia::ScrollAmount horizontal, uia::ScrollAmount vertical) override;
  HRESULT STDMETHODCALLTYPE SetScrollPercent(double horizontal, double vertical) override;
  HRESULT STDMETHODCALLTYPE get_HorizontalScrollPercent(double* result) override;
  HRESULT STDMETHODCALLTYPE get_VerticalScrollPercent(double* result) override;
  HRESULT STDMETHODCALLTYPE get_HorizontalViewSize(double* result) override;
  HRESULT STDMETHODCALLTYPE get_VerticalViewSize(double* result) override;
  HRESULT STDMETHODCALLTYPE get_HorizontallyScrollable(BOOL* result) override;
  HRESULT STDMETHODCALLTYPE get_VerticallyScrollable(BOOL* result) override;
  // ISelectionItemProvider (a tab)
  HRESULT STDMETHODCALLTYPE Select() override;
  HRESULT STDMETHODCALLTYPE AddToSelection() override;
  HRESULT STDMETHODCALLTYPE RemoveFromSelection() override;
  HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* result) override;
  HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple** container) override;
  // IScrollItemProvider (a tab)
  HRESULT STDMETHODCALLTYPE ScrollIntoView() override;
  // IInvokeProvider (a button)
  HRESULT STDMETHODCALLTYPE Invoke() override;
  // IExpandCollapseProvider (the list of pages' button): the list opens once
  // the call has returned (a menu runs a loop of its own until it closes).
  HRESULT STDMETHODCALLTYPE Expand() override;
  HRESULT STDMETHODCALLTYPE Collapse() override;
  HRESULT STDMETHODCALLTYPE get_ExpandCollapseState(uia::ExpandCollapseState* state) override;

 private:
  // An element of the row: which part, and for a tab, its page's serial number.
  struct Identity {
    RowPart part = RowPart::Row;
    unsigned serial = 0;
  };

  StripAutomation(TTabStrip* strip, HWND window, StripAutomation* root, Identity identity, TRzTabSheet* page = nullptr);
  ~StripAutomation();

  bool IsRow() const noexcept { return !root_; }
  StripAutomation& Row() noexcept { return root_ ? *root_ : *this; }
  // Runs `body` on the row's window thread with the row, its layout and
  // this element's part as it is now; answers UIA_E_ELEMENTNOTAVAILABLE when
  // the row or the element is gone, and an error code for any exception.
  template <class Body>
  HRESULT Answer(Body&& body) noexcept;
  // This element's part now, or false when it is gone.
  bool Resolve(const TTabStrip& strip, const StripLayout& layout, PartRef& part) const noexcept;
  // The object of a part (made the first time it is asked for), with a
  // reference for the caller; on the window thread, for the row only.
  StripAutomation* ElementOf(const TTabStrip& strip, PartRef part);
  template <class Interface>
  HRESULT HandOut(const TTabStrip& strip, PartRef part, Interface** out);
  HRESULT PropertyOf(const TTabStrip& strip, const StripLayout& layout, PartRef part, PROPERTYID property,
                     VARIANT* value);
  bool Navigate(const TTabStrip& strip, const StripLayout& layout, PartRef from, NavigateDirection direction,
                PartRef& to) const noexcept;
  // Asks the row for a command, for the client that wants it done.
  HRESULT Ask(TTabStrip& strip, RowCommand command, TRzTabSheet* page);
  static int RuntimeIdOf(Identity identity, int (&id)[3]) noexcept;

  LONG references_ = 1;
  // The row and its window: the row is null once it is gone. Read and
  // written on the window's thread only.
  TTabStrip* strip_;
  const HWND window_;
  // The row's element for every other element (with a reference to it), or
  // null for the row's own.
  StripAutomation* const root_;
  const Identity identity_;
  // A tab's page, while it lives; read on the window's thread only.
  forms::Watched<TRzTabSheet> page_;
  // The row's element keeps each element it handed out, with a reference,
  // so that a part is always the same object: the buttons by part, the tabs
  // by their page's serial number.
  StripAutomation* buttons_[kRowPartCount] = {};
  std::unordered_map<unsigned, StripAutomation*> tabs_;
};
#pragma GCC diagnostic pop

}  // namespace tabs
