#include "WinControl.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "Alignment.h"
#include "Application.h"
#include "Dpi.h"
#include "Exceptions.h"
#include "ProcessWide.h"
#include "Screen.h"
#include "ScopeExit.h"
#include "SystemError.h"

namespace forms {
namespace {

// Every control that has a window. A window's user data points at its
// control; since a window that is not ours may keep anything there, a
// pointer counts only when it is in this set. Reading the user data is local
// to the process, where a window property would cost a trip to the window
// manager on every message.
std::unordered_set<const TWinControl*>& LiveControls() {
  static ProcessWide<std::unordered_set<const TWinControl*>> live;
  return *live;
}

// Child-window identifiers start above the dialog manager's IDOK and IDCANCEL,
// so that no control is mistaken for one of them.
int NextControlId() {
  static int next = 0;
  next = (next + 1) % 30000;
  return 1000 + next;
}

}  // namespace

const ClassInfo TWinControl::StaticClass{L"TWinControl", &TComponent::StaticClass, nullptr,
                                         &TWinControl::DescribeProperties};

TWinControl::TWinControl(TComponent* owner) : TComponent(owner), dpi_(SystemDpi()) {
  const int margin = ScaleFromDesign(3);
  margins_ = {margin, margin, margin, margin};
  font_.SetHeight(ScaleFromDesign(font_.Height()));
  font_.OnChange = [this] {
    parentFont_ = false;
    FontChanged();
  };
}

TWinControl::~TWinControl() = default;

TWinControl* TWinControl::FromHandle(HWND window) noexcept {
  if (!window) return nullptr;
  auto* control = reinterpret_cast<TWinControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return control && LiveControls().contains(control) && control->handle_ == window ? control : nullptr;
}

TWinControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount()) throw Exception(L"Control index out of range");
  return controls_[static_cast<size_t>(index)];
}

// --- the parent tree ---------------------------------------------------------

void TWinControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  for (TWinControl* p = parent; p; p = p->parent_) {
    if (p == this) throw EInvalidOperation(L"A control cannot be placed inside itself");
  }
  if (TWinControl* old = parent_) {
    std::erase(old->controls_, this);
    parent_ = nullptr;
    if (align_ != TAlign::alNone) old->Realign();
  }
  if (!parent) {
    // A child window cannot exist without its parent.
    if (handle_ && (GetWindowLongW(handle_, GWL_STYLE) & WS_CHILD)) DestroyHandle();
    return;
  }
  parent_ = parent;
  parent->controls_.push_back(this);
  if (dpi_ != parent->dpi_) ScaleForDpi(parent->dpi_);
  if (parentFont_) ApplyParentFont();
  if (parentColor_) ApplyParentColor();
  if (handle_ && parent->handle_) {
    ::SetParent(handle_, parent->handle_);
  } else if (parent->handle_) {
    CreateHandle();
  }
  if (align_ != TAlign::alNone) parent->Realign();
}

// --- the window -------------------------------------------------------------

void TWinControl::CreateParams(WindowParams& params) {
  params.className = L"forms.Control";
  params.style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (parent_) params.style |= WS_CHILD;
  if (visible_) params.style |= WS_VISIBLE;
  if (!enabled_) params.style |= WS_DISABLED;
  if (tabStop_) params.style |= WS_TABSTOP;
  params.parent = parent_ ? parent_->handle_ : nullptr;
  params.x = Left();
  params.y = Top();
  params.width = Width();
  params.height = Height();
  params.caption = caption_;
}

void TWinControl::CreateHandle() {
  if (handle_) return;
  WindowParams params;
  CreateParams(params);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const auto menu =
      (params.style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())) : nullptr;
  HWND window = nullptr;
  if (params.standardControl) {
    window = CreateWindowExW(params.exStyle, params.className.c_str(), params.caption.c_str(), params.style, params.x,
                             params.y, params.width, params.height, params.parent, menu, instance, nullptr);
    if (window) {
      Attach(window);
      // Classic subclassing: the control's own procedure is kept and called
      // for default handling. (The common controls' SetWindowSubclass keeps
      // its data in a window property, which costs a trip to the window
      // manager on every message under some implementations.)
      originalProc_ = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StandardControlProc)));
    }
  } else {
    static ProcessWide<std::set<std::wstring>> registered;
    if (!registered->contains(params.className)) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.style = params.classStyle;
      wc.lpfnWndProc = OwnClassProc;
      wc.hInstance = instance;
      wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      wc.lpszClassName = params.className.c_str();
      if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw Exception(L"Cannot register the window class " + params.className + L": " + SystemErrorMessage());
      }
      registered->insert(params.className);
    }
    // OwnClassProc attaches the object on WM_NCCREATE.
    window = CreateWindowExW(params.exStyle, params.className.c_str(), params.caption.c_str(), params.style, params.x,
                             params.y, params.width, params.height, params.parent, menu, instance, this);
  }
  if (!window || handle_ != window) {
    const std::wstring reason = SystemErrorMessage();
    if (window) DestroyWindow(window);
    throw Exception(L"Cannot create a window of class " + params.className + L": " + reason);
  }
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
  UpdateBoundsFromWindow();
  // Children are made in tab order: new windows go below their siblings, so
  // the window order is the tab order from the start, and only a child that
  // already had a window can be out of place.
  bool inOrder = true;
  for (TWinControl* child : InTabOrder()) {
    if (child->handle_) {
      inOrder = false;
    } else {
      child->CreateHandle();
    }
  }
  if (!inOrder) UpdateTabOrder();
  HandleCreated();
  Realign();
}

HWND TWinControl::HandleNeeded() {
  if (handle_ || Destroying()) return handle_;
  // A child window needs its parent's first; making the parent's makes this one too.
  if (parent_) parent_->HandleNeeded();
  if (!handle_) CreateHandle();
  return handle_;
}

void TWinControl::DestroyHandle() noexcept {
  if (handle_) DestroyWindow(handle_);
  // WM_NCDESTROY detaches; if the window was already gone, forget it here.
  if (handle_) Detach();
}

void TWinControl::Attach(HWND window) noexcept {
  handle_ = window;
  LiveControls().insert(this);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void TWinControl::Detach() noexcept {
  if (!handle_) return;
  SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
  LiveControls().erase(this);
  if (originalProc_) SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc_));
  originalProc_ = nullptr;
  handle_ = nullptr;
}

LRESULT CALLBACK TWinControl::OwnClassProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWinControl* self = nullptr;
  if (msg == WM_NCCREATE) {
    self = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (self) self->Attach(window);
  } else {
    self = FromHandle(window);
  }
  if (!self) return DefWindowProcW(window, msg, wParam, lParam);
  return self->Dispatch(window, msg, wParam, lParam);
}

LRESULT CALLBACK TWinControl::StandardControlProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The procedure is put back before the control lets go of its window, so
  // the control is always found here.
  TWinControl* self = FromHandle(window);
  if (!self) return DefWindowProcW(window, msg, wParam, lParam);
  return self->Dispatch(window, msg, wParam, lParam);
}

LRESULT TWinControl::Dispatch(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCDESTROY) {
    // The last message: let the default handling run with the saved
    // handle, then the object no longer has a window.
    const WNDPROC original = originalProc_;
    Detach();
    return original ? CallWindowProcW(original, window, msg, wParam, lParam)
                    : DefWindowProcW(window, msg, wParam, lParam);
  }
  Message message{msg, wParam, lParam, 0};
  // Whatever the handlers destroy stays in memory until this message is
  // done: code below them on the stack may still be running on it.
  const HandlerScope handling;
  // The one exception boundary: nothing a handler throws reaches Windows.
  try {
    WndProc(message);
  } catch (...) {
    Application->HandleException(std::current_exception());
  }
  return message.result;
}

void TWinControl::DefaultHandler(Message& message) {
  HWND window = handle_;
  if (!window) return;
  message.result = originalProc_ ? CallWindowProcW(originalProc_, window, message.msg, message.wParam, message.lParam)
                                 : DefWindowProcW(window, message.msg, message.wParam, message.lParam);
}

void TWinControl::WndProc(Message& message) {
  switch (message.msg) {
    case WM_COMMAND:
      if (message.lParam) {
        TWinControl* child = FromHandle(reinterpret_cast<HWND>(message.lParam));
        if (child && child != this && child->HandleNotification(message)) return;
      }
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(message.lParam);
      TWinControl* child = header ? FromHandle(header->hwndFrom) : nullptr;
      if (child && child != this && child->HandleNotification(message)) return;
      break;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.lParam);
      TWinControl* child = (message.wParam && item) ? FromHandle(item->hwndItem) : nullptr;
      if (child && child != this && child->HandleNotification(message)) return;
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
      TWinControl* child = FromHandle(reinterpret_cast<HWND>(message.lParam));
      if (child && child != this && child->HandleNotification(message)) return;
      break;
    }
    case WM_SETCURSOR:
      if (Screen->Cursor() != crDefault) {
        ::SetCursor(Screen->CursorHandle());
        message.result = TRUE;
        return;
      }
      break;
    case WM_ERASEBKGND:
      if (!originalProc_) {
        EraseBackground(reinterpret_cast<HDC>(message.wParam));
        message.result = 1;
        return;
      }
      break;
    case WM_WINDOWPOSCHANGED: UpdateBoundsFromWindow(); break;
    case WM_SIZE:
      if (!originalProc_) {
        DefaultHandler(message);
        Realign();
        return;
      }
      break;
    case WM_SETFOCUS:
      if (parent_) parent_->DescendantFocused(*this);
      break;
    default: break;
  }
  DefaultHandler(message);
}

bool TWinControl::HandleNotification(Message& message) {
  switch (message.msg) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
      const HDC dc = reinterpret_cast<HDC>(message.wParam);
      SetTextColor(dc, ColorToRgb(font_.Color()));
      SetBkColor(dc, ColorToRgb(color_));
      message.result = reinterpret_cast<LRESULT>(BackgroundBrush());
      return true;
    }
    default: return false;
  }
}

void TWinControl::UpdateBoundsFromWindow() {
  if (!handle_) return;
  RECT rect;
  if (!GetWindowRect(handle_, &rect)) return;
  if (GetWindowLongW(handle_, GWL_STYLE) & WS_CHILD) {
    MapWindowPoints(HWND_DESKTOP, GetParent(handle_), reinterpret_cast<POINT*>(&rect), 2);
  }
  bounds_ = rect;
}

void TWinControl::PlaceWindow() {
  if (handle_) {
    SetWindowPos(handle_, nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// --- geometry and alignment -----------------------------------------------------

void TWinControl::SetBounds(int left, int top, int width, int height) {
  const RECT wanted{left, top, left + std::max(0, width), top + std::max(0, height)};
  if (EqualRect(&wanted, &bounds_)) return;
  const bool resized = wanted.right - wanted.left != Width() || wanted.bottom - wanted.top != Height();
  bounds_ = wanted;
  PlaceWindow();
  // A window realigns its children on WM_SIZE; without one, do it here.
  if (resized && !handle_) Realign();
  if (parent_ && align_ != TAlign::alNone) parent_->Realign();
}

int TWinControl::ClientWidth() const {
  RECT rect;
  if (handle_ && GetClientRect(handle_, &rect)) return rect.right;
  return Width();
}

int TWinControl::ClientHeight() const {
  RECT rect;
  if (handle_ && GetClientRect(handle_, &rect)) return rect.bottom;
  return Height();
}

void TWinControl::SetClientWidth(int width) { SetWidth(width + (Width() - ClientWidth())); }

void TWinControl::SetClientHeight(int height) { SetHeight(height + (Height() - ClientHeight())); }

void TWinControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  if (parent_) parent_->Realign();
}

void TWinControl::SetAlignWithMargins(bool value) {
  if (value == alignWithMargins_) return;
  alignWithMargins_ = value;
  if (parent_ && align_ != TAlign::alNone) parent_->Realign();
}

void TWinControl::SetMargins(const TMargins& margins) {
  margins_ = margins;
  if (parent_ && align_ != TAlign::alNone && alignWithMargins_) parent_->Realign();
}

void TWinControl::Realign() {
  if (aligning_ || Destroying()) return;
  aligning_ = true;
  ScopeExit done([this] { aligning_ = false; });
  AlignControls();
}

RECT TWinControl::AlignArea() const { return {0, 0, ClientWidth(), ClientHeight()}; }

void TWinControl::AlignControls() {
  // The children as they are now: placing one may change another's list
  // entry (a handler may even take it away), never its place in this copy.
  const std::vector<TWinControl*> children(controls_);
  std::vector<AlignItem> items;
  items.reserve(children.size());
  for (const TWinControl* c : children) {
    items.push_back(
        {c->align_, c->visible_, c->Width(), c->Height(), c->alignWithMargins_ ? c->margins_ : TMargins{0, 0, 0, 0}});
  }
  const std::vector<std::optional<RECT>> placed = AlignRects(AlignArea(), items);
  for (size_t i = 0; i < children.size(); ++i) {
    if (const auto& r = placed[i]) children[i]->SetBounds(r->left, r->top, r->right - r->left, r->bottom - r->top);
  }
}

// --- state --------------------------------------------------------------------------

void TWinControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (handle_) ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
  if (parent_ && align_ != TAlign::alNone) parent_->Realign();
}

void TWinControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (handle_) EnableWindow(handle_, enabled);
}

std::wstring TWinControl::Caption() const {
  if (!handle_) return caption_;
  const int length = GetWindowTextLengthW(handle_);
  std::wstring text(static_cast<size_t>(std::max(0, length)) + 1, L'\0');
  const int copied = GetWindowTextW(handle_, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(0, copied)));
  return text;
}

void TWinControl::SetCaption(std::wstring_view caption) {
  if (caption == Caption()) return;
  caption_ = caption;
  if (handle_) SetWindowTextW(handle_, caption_.c_str());
  CaptionChanged();
}

void TWinControl::SetColor(TColor color) {
  parentColor_ = false;
  if (color == color_) return;
  color_ = color;
  ColorChanged();
}

void TWinControl::SetParentColor(bool value) {
  parentColor_ = value;
  if (value) ApplyParentColor();
}

void TWinControl::ApplyParentColor() {
  if (!parent_ || parent_->color_ == color_) return;
  color_ = parent_->color_;
  ColorChanged();
}

void TWinControl::ColorChanged() {
  Invalidate();
  for (TWinControl* child : controls_) {
    if (child->parentColor_) child->ApplyParentColor();
  }
}

void TWinControl::SetParentFont(bool value) {
  parentFont_ = value;
  if (value) ApplyParentFont();
}

void TWinControl::ApplyParentFont() {
  if (!parent_) return;
  font_.Assign(parent_->font_);
  // Assign reports a change, which would turn ParentFont off.
  parentFont_ = true;
}

void TWinControl::FontChanged() {
  if (handle_) SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
  for (TWinControl* child : controls_) {
    if (child->parentFont_) child->ApplyParentFont();
  }
}

HBRUSH TWinControl::BackgroundBrush() {
  if ((color_ & clSysColor) == clSysColor && color_ != clNone) return GetSysColorBrush(color_ & 0xFF);
  if (!brush_ || brushColor_ != color_) {
    brush_ = BrushHandle(CreateSolidBrush(ColorToRgb(color_)));
    brushColor_ = color_;
  }
  return brush_.Get();
}

void TWinControl::EraseBackground(HDC dc) {
  RECT rect;
  GetClientRect(handle_, &rect);
  FillRect(dc, &rect, BackgroundBrush());
}

void TWinControl::SetTabOrder(int order) {
  tabOrder_ = order;
  if (parent_) parent_->UpdateTabOrder();
}

void TWinControl::SetTabStop(bool value) {
  tabStop_ = value;
  if (handle_) {
    const LONG style = GetWindowLongW(handle_, GWL_STYLE);
    SetWindowLongW(handle_, GWL_STYLE, value ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
  }
}

std::vector<TWinControl*> TWinControl::InTabOrder() const {
  std::vector<TWinControl*> ordered(controls_);
  std::stable_sort(ordered.begin(), ordered.end(), [](const TWinControl* a, const TWinControl* b) {
    const unsigned ka = static_cast<unsigned>(a->tabOrder_);  // -1 (no tab order) sorts last
    const unsigned kb = static_cast<unsigned>(b->tabOrder_);
    return ka < kb;
  });
  return ordered;
}

void TWinControl::UpdateTabOrder() {
  if (!handle_) return;
  std::vector<HWND> wanted;
  for (const TWinControl* c : InTabOrder()) {
    if (c->handle_) wanted.push_back(c->handle_);
  }
  // Leave the windows alone when they are in order already.
  std::vector<HWND> current;
  for (HWND w = GetWindow(handle_, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (std::find(wanted.begin(), wanted.end(), w) != wanted.end()) current.push_back(w);
  }
  if (current == wanted) return;
  HWND previous = HWND_TOP;
  for (HWND w : wanted) {
    SetWindowPos(w, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    previous = w;
  }
}

// --- focus and painting -------------------------------------------------------------

bool TWinControl::CanFocus() const {
  if (!handle_) return false;
  for (const TWinControl* c = this; c; c = c->parent_) {
    if (!c->visible_ || !c->enabled_) return false;
  }
  return true;
}

bool TWinControl::Focused() const { return handle_ && GetFocus() == handle_; }

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation(L"Cannot focus a disabled or invisible window");
  ::SetFocus(handle_);
}

void TWinControl::BringToFront() {
  // Already above its siblings: moving it would only cost a round trip.
  if (handle_ && (GetWindowLongW(handle_, GWL_STYLE) & WS_CHILD) && !GetWindow(handle_, GW_HWNDPREV)) return;
  if (handle_) SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::Invalidate() {
  if (handle_) InvalidateRect(handle_, nullptr, TRUE);
}

// --- density ---------------------------------------------------------------------------

int TWinControl::ScaleFromDesign(int value) const { return ScaleBetween(value, kDesignDpi, dpi_); }

void TWinControl::ScaleForDpi(int newDpi) {
  if (newDpi == dpi_ || newDpi <= 0) return;
  const int oldDpi = dpi_;
  dpi_ = newDpi;
  const auto scale = [&](int value) { return ScaleBetween(value, oldDpi, newDpi); };
  margins_ = {scale(margins_.Left), scale(margins_.Top), scale(margins_.Right), scale(margins_.Bottom)};
  if (parentFont_ && parent_) {
    ApplyParentFont();
  } else {
    font_.SetHeight(scale(font_.Height()));
    parentFont_ = false;
  }
  if (parent_) {
    bounds_ = {scale(Left()), scale(Top()), scale(Left()) + scale(Width()), scale(Top()) + scale(Height())};
    PlaceWindow();
  }
  for (TWinControl* child : std::vector<TWinControl*>(controls_)) child->ScaleForDpi(newDpi);
  Realign();
}

void TWinControl::Loaded() {
  UpdateTabOrder();
  Realign();
}

bool TWinControl::DialogKey(const KeyPress&) { return false; }

void TWinControl::SystemSettingsChanged() {
  // A brush for a colour of the system's is the system's own and follows it;
  // the one made here for any other colour is made again when next needed.
  brush_ = BrushHandle();
  brushColor_ = clNone;
  for (TWinControl* child : std::vector<TWinControl*>(controls_)) child->SystemSettingsChanged();
}

void TWinControl::DescendantFocused(TWinControl& control) noexcept {
  if (parent_) parent_->DescendantFocused(control);
}

// --- teardown ------------------------------------------------------------------------

bool TWinControl::WindowsBelowGoWithIt() const noexcept {
  for (const TWinControl* child : controls_) {
    // A child that nothing owns outlives this control, and may keep its window.
    const TComponent* owner = child->Owner();
    const bool owned = owner && owner->IndexOfComponent(*child) >= 0;
    if (!owned && child->WindowSurvivesUnparenting()) return false;
    if (!child->WindowsBelowGoWithIt()) return false;
  }
  return true;
}

// The throws clang-tidy sees below cannot happen here: a child goes to its
// owner only while the owner holds it, and letting a child go never puts a
// control inside itself. What remains is running out of memory, which ends
// the program either way.
void TWinControl::BeforeDestruction() noexcept {  // NOLINT(bugprone-exception-escape)
  Teardown();
  // One DestroyWindow takes the whole tree of windows with it. Taken one by
  // one from the bottom, every visible window would first be hidden, its
  // parent repainted and the focus moved up a step: a dozen round trips to
  // the window manager each.
  if (WindowsBelowGoWithIt()) DestroyHandle();
  // Owned components go first; many of them are this control's children.
  DestroyComponents();
  // Children that others own go with their parent window.
  while (!controls_.empty()) {
    TWinControl* child = controls_.back();
    if (TComponent* owner = child->Owner(); owner && owner->IndexOfComponent(*child) >= 0) {
      owner->DestroyComponent(*child);
    } else {
      child->SetParent(nullptr);
    }
    std::erase(controls_, child);
  }
  if (TWinControl* parent = parent_) {
    std::erase(parent->controls_, this);
    parent_ = nullptr;
    if (!parent->Destroying() && align_ != TAlign::alNone) parent->Realign();
  }
  DestroyHandle();
}

}  // namespace forms
