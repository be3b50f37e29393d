#pragma once
// What screen readers see of a tab strip (Microsoft Active Accessibility): a
// page tab list whose children are the tabs (name = caption, selected = the
// active one), followed by the strip's buttons; the parts and what they say
// are TabStripParts', which the UI Automation provider tells too. An action
// asked for through this interface is one of the row's commands, run once
// the COM call has returned (RowCommandQueue), and refused while the row
// takes no input.

#include <windows.h>

#include <objbase.h>
#include <oleacc.h>

#include "RowCommands.h"

namespace tabs {

class TRzTabSheet;
class TTabStrip;

// COM objects are destroyed by Release, never through an interface pointer,
// so the interface's lack of a virtual destructor is as intended.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class StripAccessible final : public IAccessible {
 public:
  explicit StripAccessible(TTabStrip& strip);
  // The strip is going away: every later call answers that the object is gone.
  void Disconnect() noexcept;
  // The answer to WM_GETOBJECT that hands this object to the screen reader
  // who asked; 0 when it cannot be handed over.
  LRESULT ResultFor(WPARAM wParam);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch (not supported: clients use the IAccessible methods)
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;
  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override;

 private:
  ~StripAccessible();
  // Asks the row for a command on a page, for a client that wants it done.
  HRESULT Ask(RowCommand command, TRzTabSheet* page);

  LONG references_ = 1;
  TTabStrip* strip_;
  IAccessible* standard_ = nullptr;  // the system's object for the window, for the parent
};
#pragma GCC diagnostic pop

}  // namespace tabs
