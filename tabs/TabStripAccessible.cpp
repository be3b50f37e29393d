#include "TabStripAccessible.h"

#include <new>
#include <string>

#include "PageControl.h"
#include "TabSheet.h"
#include "TabStripParts.h"
#include "TabStrip.h"
#include "forms/OleAutomation.h"
#include "forms/SystemLibrary.h"

namespace tabs {

using namespace forms;
namespace {

using Children = MsaaChildren;

// The part a child id stands for; false for an id that stands for none.
bool Resolve(const Children& children, const VARIANT& child, PartRef& part) {
  return child.vt == VT_I4 && children.PartOf(child.lVal, part);
}

long IdOf(const Children& children, PartRef part) { return children.IdOf(part); }

// What VariantInit does, without loading oleaut32 for it.
void EmptyVariant(VARIANT* v) { v->vt = VT_EMPTY; }

void SetI4(VARIANT* v, long value) {
  EmptyVariant(v);
  v->vt = VT_I4;
  v->lVal = value;
}

// Answers a screen reader's question about a row that is still there, with
// its layout and children at hand. The layout measures captions and so
// allocates: any exception is turned into an error code here, because a C++
// exception must not cross into the caller of a COM method.
template <class Body>
HRESULT Answer(const TTabStrip* strip, Body&& body) noexcept {
  if (!strip) return CO_E_OBJNOTCONNECTED;
  try {
    const StripLayout layout = strip->Layout();
    return body(layout, MsaaChildrenOf(*strip, layout));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

// MSAA has no code of its own for an element that cannot be used now: a
// request the row refuses while it takes no input is answered as denied.
constexpr HRESULT kRefused = E_ACCESSDENIED;

}  // namespace

StripAccessible::StripAccessible(TTabStrip& strip) : strip_(&strip) {
  using CreateStdAccessibleObjectFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
  static const auto create = SystemFunction<CreateStdAccessibleObjectFn>(L"oleacc.dll", "CreateStdAccessibleObject");
  if (create) create(strip.Handle(), OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard_));
}

LRESULT StripAccessible::ResultFor(WPARAM wParam) {
  using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
  static const auto result = SystemFunction<LresultFromObjectFn>(L"oleacc.dll", "LresultFromObject");
  return result ? result(__uuidof(IAccessible), wParam, this) : 0;
}

StripAccessible::~StripAccessible() {
  if (standard_) standard_->Release();
}

void StripAccessible::Disconnect() noexcept {
  strip_ = nullptr;
  if (standard_) {
    standard_->Release();
    standard_ = nullptr;
  }
}

HRESULT StripAccessible::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG StripAccessible::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG StripAccessible::Release() {
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

// The object describes itself through IAccessible alone: it offers no type
// information, and knows no names to dispatch by. Each output is set all the same.
HRESULT StripAccessible::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}
HRESULT StripAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  return E_NOTIMPL;
}
HRESULT StripAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) {
  if (count > 0 && !ids) return E_POINTER;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  return E_NOTIMPL;
}
HRESULT StripAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

HRESULT StripAccessible::get_accParent(IDispatch** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  if (!strip_ || !standard_) return CO_E_OBJNOTCONNECTED;
  return standard_->get_accParent(parent);
}

HRESULT StripAccessible::get_accChildCount(long* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return Answer(strip_, [&](const StripLayout&, const Children& children) -> HRESULT {
    *count = children.Count();
    return S_OK;
  });
}

HRESULT StripAccessible::get_accChild(VARIANT child, IDispatch** dispatch) {
  if (!dispatch) return E_POINTER;
  *dispatch = nullptr;
  return Answer(strip_, [&](const StripLayout&, const Children& children) -> HRESULT {
    PartRef part;
    if (!Resolve(children, child, part)) return E_INVALIDARG;
    return S_FALSE;  // every child is a simple element
  });
}

HRESULT StripAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  return Answer(strip_, [&](const StripLayout&, const Children& children) -> HRESULT {
    PartRef part;
    if (!Resolve(children, child, part)) return E_INVALIDARG;
    return AllocBstr(PartName(*strip_, part), name);
  });
}

HRESULT StripAccessible::get_accValue(VARIANT, BSTR* value) {
  if (value) *value = nullptr;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT StripAccessible::get_accDescription(VARIANT, BSTR* description) {
  if (description) *description = nullptr;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT StripAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_POINTER;
  EmptyVariant(role);
  return Answer(strip_, [&](const StripLayout&, const Children& children) -> HRESULT {
    PartRef part;
    if (!Resolve(children, child, part)) return E_INVALIDARG;
    switch (part.part) {
      case RowPart::Row: SetI4(role, ROLE_SYSTEM_PAGETABLIST); break;
      case RowPart::Tab: SetI4(role, ROLE_SYSTEM_PAGETAB); break;
      default: SetI4(role, ROLE_SYSTEM_PUSHBUTTON); break;
    }
    return S_OK;
  });
}

HRESULT StripAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_POINTER;
  EmptyVariant(state);
  return Answer(strip_, [&](const StripLayout& layout, const Children& children) -> HRESULT {
    PartRef part;
    if (!Resolve(children, child, part)) return E_INVALIDARG;
    const bool focused = strip_->Focused();
    long flags = 0;
    switch (part.part) {
      case RowPart::Row: flags = STATE_SYSTEM_FOCUSABLE | (focused ? STATE_SYSTEM_FOCUSED : 0); break;
      case RowPart::Tab:
        flags = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
        if (part.tab == layout.active) flags |= STATE_SYSTEM_SELECTED | (focused ? STATE_SYSTEM_FOCUSED : 0);
        if (PartScrolledAway(layout, part)) flags |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
        break;
      case RowPart::PageList: flags = STATE_SYSTEM_HASPOPUP; break;
      default: break;
    }
    // Every part, the row included, is unavailable while the row takes no
    // input (behind a modal dialog); a button also while it has nothing to act on.
    if (!PartEnabled(*strip_, part)) flags |= STATE_SYSTEM_UNAVAILABLE;
    SetI4(state, flags);
    return S_OK;
  });
}

HRESULT StripAccessible::get_accHelp(VARIANT, BSTR* help) {
  if (help) *help = nullptr;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT StripAccessible::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
  if (file) *file = nullptr;
  if (topic) *topic = 0;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT StripAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  if (!shortcut) return E_POINTER;
  *shortcut = nullptr;
  return Answer(strip_, [&](const StripLayout&, const Children& children) -> HRESULT {
    PartRef part;
    if (!Resolve(children, child, part)) return E_INVALIDARG;
    const std::wstring key = PartShortcut(part);
    return key.empty() ? DISP_E_MEMBERNOTFOUND : AllocBstr(key, shortcut);
  });
}

HRESULT StripAccessible::get_accFocus(VARIANT* child) {
  if (!child) return E_POINTER;
  EmptyVariant(child);
  return Answer(strip_, [&](const StripLayout& layout, const Children& children) -> HRESULT {
    if (!strip_->Focused()) return S_FALSE;
    SetI4(child, layout.active >= 0 ? IdOf(children, {RowPart::Tab, layout.active}) : CHILDID_SELF);
    return S_OK;
  });
}

HRESULT StripAccessible::get_accSelection(VARIANT* selection) {
  if (!selection) return E_POINTER;
  EmptyVariant(selection);
  return Answer(strip_, [&](const StripLayout& layout, const Children& children) -> HRESULT {
    if (layout.active < 0) return S_FALSE;
    SetI4(selection, IdOf(children, {RowPart::Tab, layout.active}));
    return S_OK;
  });
}

HRESULT StripAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_POINTER;
  *action = nullptr;
  return Answer(strip_, [&](const StripLayout&, const Children& children) -> HRESULT {
    PartRef part;
    if (!Resolve(children, child, part)) return E_INVALIDARG;
    switch (part.part) {
      case RowPart::Row: return DISP_E_MEMBERNOTFOUND;
      case RowPart::Tab: return AllocBstr(L"Switch", action);
      default: return AllocBstr(L"Press", action);
    }
  });
}

// An action is one of the row's commands, asked for on the page it names
// now: it runs once this call has returned (RowCommandQueue), on that page
// wherever it is by then, and not at all if the page has gone. The row
// refuses it while it takes no input, now and again when it runs.
HRESULT StripAccessible::Ask(RowCommand command, TRzTabSheet* page) {
  return strip_->AskCommand(command, page) == RowCommandQueue::Answer::NotAvailable ? kRefused : S_OK;
}

HRESULT StripAccessible::accSelect(long flags, VARIANT child) {
  return Answer(strip_, [&](const StripLayout&, const Children& children) -> HRESULT {
    PartRef part;
    if (!Resolve(children, child, part) || part.part != RowPart::Tab) return E_INVALIDARG;
    if (!(flags & (SELFLAG_TAKESELECTION | SELFLAG_TAKEFOCUS))) return S_OK;
    const RowCommand command = flags & SELFLAG_TAKEFOCUS ? RowCommand::FocusTab : RowCommand::ActivatePage;
    return Ask(command, strip_->Control().PageAt(part.tab));
  });
}

HRESULT StripAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
  if (!left || !top || !width || !height) return E_POINTER;
  *left = *top = *width = *height = 0;
  return Answer(strip_, [&](const StripLayout& layout, const Children& children) -> HRESULT {
    PartRef part;
    if (!Resolve(children, child, part)) return E_INVALIDARG;
    RECT r = PartRect(*strip_, layout, part);
    MapWindowPoints(strip_->Handle(), HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  });
}

HRESULT StripAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
  if (!end) return E_POINTER;
  EmptyVariant(end);
  return Answer(strip_, [&](const StripLayout&, const Children& children) -> HRESULT {
    const long count = children.Count();
    if (start.vt != VT_I4) return E_INVALIDARG;
    const long from = start.lVal;
    long to = 0;
    switch (direction) {
      case NAVDIR_FIRSTCHILD: to = from == CHILDID_SELF && count > 0 ? 1 : 0; break;
      case NAVDIR_LASTCHILD: to = from == CHILDID_SELF && count > 0 ? count : 0; break;
      case NAVDIR_NEXT:
      case NAVDIR_RIGHT: to = from != CHILDID_SELF && from < count ? from + 1 : 0; break;
      case NAVDIR_PREVIOUS:
      case NAVDIR_LEFT: to = from > 1 ? from - 1 : 0; break;
      default: return DISP_E_MEMBERNOTFOUND;
    }
    if (to == 0) return S_FALSE;
    SetI4(end, to);
    return S_OK;
  });
}

HRESULT StripAccessible::accHitTest(long x, long y, VARIANT* child) {
  if (!child) return E_POINTER;
  EmptyVariant(child);
  return Answer(strip_, [&](const StripLayout& layout, const Children& children) -> HRESULT {
    POINT p{x, y};
    ScreenToClient(strip_->Handle(), &p);
    RECT client;
    GetClientRect(strip_->Handle(), &client);
    if (!PtInRect(&client, p)) return S_FALSE;
    PartRef part = HitTest(strip_->Metrics(), layout, p);
    // The close button on the active tab is part of its tab here.
    if (part.part == RowPart::ActiveClose) part.part = RowPart::Tab;
    SetI4(child, IdOf(children, part));
    return S_OK;
  });
}

HRESULT StripAccessible::accDoDefaultAction(VARIANT child) {
  return Answer(strip_, [&](const StripLayout&, const Children& children) -> HRESULT {
    PartRef part;
    if (!Resolve(children, child, part)) return E_INVALIDARG;
    PartCommand command{};
    if (!CommandOfPart(*strip_, part, command)) return DISP_E_MEMBERNOTFOUND;
    return Ask(command.command, command.page);
  });
}

HRESULT StripAccessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }
HRESULT StripAccessible::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

}  // namespace tabs
