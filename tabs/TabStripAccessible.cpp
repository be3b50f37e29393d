#include "TabStripAccessible.h"

#include <new>
#include <string>

#include "PageControl.h"
#include "TabSheet.h"
#include "TabStrings.h"
#include "TabStrip.h"
#include "forms/SystemLibrary.h"

namespace tabs {

using namespace forms;
namespace {

// Children: the tabs first (1 .. n), then the buttons that the strip shows.
enum class Element { None, Self, Tab, RowClose, ScrollLeft, ScrollRight };

struct ChildRef {
  Element element = Element::None;
  int tab = -1;
};

struct Children {
  int tabs = 0;
  bool rowClose = false;
  bool scrolls = false;
  long Count() const { return tabs + (rowClose ? 1 : 0) + (scrolls ? 2 : 0); }
};

Children ChildrenOf(const TTabStrip& strip, const StripLayout& layout) {
  return {strip.Control().PageCount(), layout.hasRowClose, layout.scrolls};
}

ChildRef Resolve(const Children& children, const VARIANT& child) {
  if (child.vt != VT_I4) return {};
  const long id = child.lVal;
  if (id == CHILDID_SELF) return {Element::Self};
  if (id >= 1 && id <= children.tabs) return {Element::Tab, static_cast<int>(id - 1)};
  long next = children.tabs + 1;
  if (children.rowClose && id == next++) return {Element::RowClose};
  if (children.scrolls && id == next++) return {Element::ScrollLeft};
  if (children.scrolls && id == next) return {Element::ScrollRight};
  return {};
}

long IdOf(const Children& children, Element element, int tab = -1) {
  long next = children.tabs + 1;
  switch (element) {
    case Element::Tab: return tab + 1;
    case Element::RowClose: return next;
    case Element::ScrollLeft: return next + (children.rowClose ? 1 : 0);
    case Element::ScrollRight: return next + (children.rowClose ? 1 : 0) + 1;
    default: return CHILDID_SELF;
  }
}

RECT RectOf(const StripLayout& layout, const ChildRef& ref, const RECT& client) {
  switch (ref.element) {
    case Element::Tab: {
      RECT visible{};
      IntersectRect(&visible, &layout.tabs[static_cast<size_t>(ref.tab)].rect, &layout.tabsArea);
      return visible;
    }
    case Element::RowClose: return layout.rowClose;
    case Element::ScrollLeft: return layout.scrollLeft;
    case Element::ScrollRight: return layout.scrollRight;
    default: return client;
  }
}

// oleaut32 and oleacc are loaded when a screen reader first asks for the
// row (see SystemLibrary.h), not with the program.
HRESULT Text(BSTR* out, const std::wstring& text) {
  if (!out) return E_INVALIDARG;
  using SysAllocStringLenFn = BSTR(WINAPI*)(const OLECHAR*, UINT);
  static const auto allocate = SystemFunction<SysAllocStringLenFn>(L"oleaut32.dll", "SysAllocStringLen");
  // The caller frees the string with SysFreeString: it must come from oleaut32.
  *out = allocate ? allocate(text.data(), static_cast<UINT>(text.size())) : nullptr;
  return *out ? S_OK : E_OUTOFMEMORY;
}

// What VariantInit does, without loading oleaut32 for it.
void ClearVariant(VARIANT* v) { v->vt = VT_EMPTY; }

void SetI4(VARIANT* v, long value) {
  ClearVariant(v);
  v->vt = VT_I4;
  v->lVal = value;
}

// Answers a screen reader's question about a strip that is still there, with
// its layout and children at hand. The layout measures captions and so
// allocates: any exception is turned into an error code here, because a C++
// exception must not cross into the caller of a COM method.
template <class Body>
HRESULT Answer(const TTabStrip* strip, Body&& body) noexcept {
  if (!strip) return CO_E_OBJNOTCONNECTED;
  try {
    const StripLayout layout = strip->Layout();
    return body(layout, ChildrenOf(*strip, layout));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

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

HRESULT StripAccessible::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}
HRESULT StripAccessible::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
HRESULT StripAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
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
  return Answer(strip_, [&](const StripLayout&, const Children& children) -> HRESULT {
    *count = children.Count();
    return S_OK;
  });
}

HRESULT StripAccessible::get_accChild(VARIANT, IDispatch** dispatch) {
  if (!dispatch) return E_POINTER;
  *dispatch = nullptr;
  return S_FALSE;  // every child is a simple element
}

HRESULT StripAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  return Answer(strip_, [&](const StripLayout&, const Children& children) -> HRESULT {
    const ChildRef ref = Resolve(children, child);
    switch (ref.element) {
      case Element::Self: return Text(name, TabTextFor(TabText::Pages));
      case Element::Tab: return Text(name, strip_->Control().Pages(ref.tab)->Caption());
      case Element::RowClose: {
        // It closes the active page: it says which.
        const int active = strip_->Control().ActivePageIndex();
        const std::wstring caption = active >= 0 ? strip_->Control().Pages(active)->Caption() : std::wstring();
        return Text(name, CloseButtonText(caption, active >= 0, false));
      }
      case Element::ScrollLeft: return Text(name, TabTextFor(TabText::ScrollLeft));
      case Element::ScrollRight: return Text(name, TabTextFor(TabText::ScrollRight));
      case Element::None: break;
    }
    return E_INVALIDARG;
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
  return Answer(strip_, [&](const StripLayout&, const Children& children) -> HRESULT {
    const ChildRef ref = Resolve(children, child);
    switch (ref.element) {
      case Element::Self: SetI4(role, ROLE_SYSTEM_PAGETABLIST); return S_OK;
      case Element::Tab: SetI4(role, ROLE_SYSTEM_PAGETAB); return S_OK;
      case Element::RowClose:
      case Element::ScrollLeft:
      case Element::ScrollRight: SetI4(role, ROLE_SYSTEM_PUSHBUTTON); return S_OK;
      case Element::None: break;
    }
    return E_INVALIDARG;
  });
}

HRESULT StripAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_POINTER;
  return Answer(strip_, [&](const StripLayout& layout, const Children& children) -> HRESULT {
    const ChildRef ref = Resolve(children, child);
    const bool focused = strip_->Focused();
    long flags = 0;
    switch (ref.element) {
      case Element::Self: flags = STATE_SYSTEM_FOCUSABLE | (focused ? STATE_SYSTEM_FOCUSED : 0); break;
      case Element::Tab: {
        const TabBox& box = layout.tabs[static_cast<size_t>(ref.tab)];
        flags = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
        if (ref.tab == layout.active) flags |= STATE_SYSTEM_SELECTED | (focused ? STATE_SYSTEM_FOCUSED : 0);
        if (!box.visible) flags |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
        break;
      }
      case Element::RowClose:
        if (layout.active < 0) flags = STATE_SYSTEM_UNAVAILABLE;
        break;
      case Element::ScrollLeft:
        if (!layout.canScrollLeft) flags = STATE_SYSTEM_UNAVAILABLE;
        break;
      case Element::ScrollRight:
        if (!layout.canScrollRight) flags = STATE_SYSTEM_UNAVAILABLE;
        break;
      case Element::None: return E_INVALIDARG;
    }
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
    const ChildRef ref = Resolve(children, child);
    if (ref.element == Element::Self) return Text(shortcut, L"Ctrl+Tab");
    if (ref.element == Element::RowClose) return Text(shortcut, L"Ctrl+F4");
    return DISP_E_MEMBERNOTFOUND;
  });
}

HRESULT StripAccessible::get_accFocus(VARIANT* child) {
  if (!child) return E_POINTER;
  ClearVariant(child);
  return Answer(strip_, [&](const StripLayout& layout, const Children& children) -> HRESULT {
    if (!strip_->Focused()) return S_FALSE;
    SetI4(child, layout.active >= 0 ? IdOf(children, Element::Tab, layout.active) : CHILDID_SELF);
    return S_OK;
  });
}

HRESULT StripAccessible::get_accSelection(VARIANT* selection) {
  if (!selection) return E_POINTER;
  ClearVariant(selection);
  return Answer(strip_, [&](const StripLayout& layout, const Children& children) -> HRESULT {
    if (layout.active < 0) return S_FALSE;
    SetI4(selection, IdOf(children, Element::Tab, layout.active));
    return S_OK;
  });
}

HRESULT StripAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_POINTER;
  *action = nullptr;
  return Answer(strip_, [&](const StripLayout&, const Children& children) -> HRESULT {
    const ChildRef ref = Resolve(children, child);
    switch (ref.element) {
      case Element::Tab: return Text(action, L"Switch");
      case Element::RowClose:
      case Element::ScrollLeft:
      case Element::ScrollRight: return Text(action, L"Press");
      case Element::Self: return DISP_E_MEMBERNOTFOUND;
      case Element::None: break;
    }
    return E_INVALIDARG;
  });
}

HRESULT StripAccessible::accSelect(long flags, VARIANT child) {
  return Answer(strip_, [&](const StripLayout&, const Children& children) -> HRESULT {
    const ChildRef ref = Resolve(children, child);
    if (ref.element != Element::Tab) return E_INVALIDARG;
    if (flags & (SELFLAG_TAKESELECTION | SELFLAG_TAKEFOCUS)) {
      PostMessageW(strip_->Handle(), kAccessibleAction, static_cast<WPARAM>(IdOf(children, Element::Tab, ref.tab)), 0);
    }
    return S_OK;
  });
}

HRESULT StripAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
  if (!left || !top || !width || !height) return E_POINTER;
  return Answer(strip_, [&](const StripLayout& layout, const Children& children) -> HRESULT {
    const ChildRef ref = Resolve(children, child);
    if (ref.element == Element::None) return E_INVALIDARG;
    RECT client;
    GetClientRect(strip_->Handle(), &client);
    RECT r = RectOf(layout, ref, client);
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
  ClearVariant(end);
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
  ClearVariant(child);
  return Answer(strip_, [&](const StripLayout& layout, const Children& children) -> HRESULT {
    POINT p{x, y};
    ScreenToClient(strip_->Handle(), &p);
    RECT client;
    GetClientRect(strip_->Handle(), &client);
    if (!PtInRect(&client, p)) return S_FALSE;
    const Hit hit = HitTest(strip_->Metrics(), layout, p);
    long id = CHILDID_SELF;
    switch (hit.kind) {
      case HitKind::Tab:
      case HitKind::ActiveClose: id = IdOf(children, Element::Tab, hit.index); break;
      case HitKind::RowClose: id = IdOf(children, Element::RowClose); break;
      case HitKind::ScrollLeft: id = IdOf(children, Element::ScrollLeft); break;
      case HitKind::ScrollRight: id = IdOf(children, Element::ScrollRight); break;
      case HitKind::None: break;
    }
    SetI4(child, id);
    return S_OK;
  });
}

HRESULT StripAccessible::accDoDefaultAction(VARIANT child) {
  return Answer(strip_, [&](const StripLayout&, const Children& children) -> HRESULT {
    const ChildRef ref = Resolve(children, child);
    if (ref.element == Element::None || ref.element == Element::Self)
      return ref.element == Element::Self ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    PostMessageW(strip_->Handle(), kAccessibleAction, static_cast<WPARAM>(child.lVal), 0);
    return S_OK;
  });
}

HRESULT StripAccessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }
HRESULT StripAccessible::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

void PerformAccessibleAction(TTabStrip& strip, long child) {
  const StripLayout layout = strip.Layout();
  const Children children = ChildrenOf(strip, layout);
  VARIANT id;
  SetI4(&id, child);
  const ChildRef ref = Resolve(children, id);
  switch (ref.element) {
    case Element::Tab: strip.Control().SetActivePageIndex(ref.tab); break;
    case Element::RowClose: strip.Control().CloseActivePage(); break;
    case Element::ScrollLeft: strip.ScrollTo(strip.FirstVisible() - 1); break;
    case Element::ScrollRight: strip.ScrollTo(strip.FirstVisible() + 1); break;
    default: break;
  }
}

}  // namespace tabs
