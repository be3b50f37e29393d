#include "WinControl.h"

#include <algorithm>
#include <iterator>

#include "Alignment.h"
#include "Application.h"
#include "Dpi.h"
#include "Exceptions.h"
#include "Screen.h"
#include "ScopeExit.h"

namespace forms {

const ClassInfo TWinControl::StaticClass{L"TWinControl", &TComponent::StaticClass, nullptr,
                                         &TWinControl::DescribeProperties};

TWinControl::TWinControl(TComponent* owner)
    : TComponent(owner),
      font_([this] {
        parentFont_ = false;
        FontChanged();
      }),
      dpi_(SystemDpi()) {
  const int margin = ScaleFromDesign(3);
  margins_ = {margin, margin, margin, margin};
  // Scaled to the screen, the font is still the one the parent gives.
  const bool parentFont = parentFont_;
  font_.SetHeight(ScaleFromDesign(font_.Height()));
  parentFont_ = parentFont;
}

TWinControl::~TWinControl() = default;

TWinControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount()) throw Exception(L"Control index out of range");
  return controls_[static_cast<size_t>(index)];
}

// --- the parent tree ---------------------------------------------------------

void TWinControl::SetParent(TWinControl* parent) {
  // A control being torn down may leave its parent, never join one.
  if ((parent && Destroying()) || parent == parent_) return;
  for (TWinControl* p = parent; p; p = p->parent_) {
    if (p == this) throw EInvalidOperation(L"A control cannot be placed inside itself");
  }
  if (TWinControl* old = parent_) {
    old->ChildLeaving(*this);
    old->RemoveChild(this);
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
  parent->windowsInTabOrder_ = false;
  parent->ChildJoined(*this);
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

// Children leave in the reverse order they came, most often: the search
// starts at the end, so that a parent of a thousand children lets the last
// one go at once.
void TWinControl::RemoveChild(TWinControl* child) noexcept {
  const auto found = std::find(controls_.rbegin(), controls_.rend(), child);
  if (found != controls_.rend()) controls_.erase(std::next(found).base());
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
  if ((visible && Destroying()) || visible == visible_) return;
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
  // The text of one of the library's own windows changes only through
  // SetCaption, or a WM_SETTEXT that keeps caption_ in step: asking the
  // window would cost two messages each time. A standard control's text
  // changes under the user's hands (an edit's, as they type).
  if (!handle_ || !originalProc_) return caption_;
  const int length = GetWindowTextLengthW(handle_);
  std::wstring text(static_cast<size_t>(std::max(0, length)) + 1, L'\0');
  const int copied = GetWindowTextW(handle_, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(0, copied)));
  return text;
}

void TWinControl::SetCaption(std::wstring_view caption) {
  // A window's text ends at its first NUL. So does the caption, from the
  // start: it must not read one way before the window is made and another
  // after.
  caption = caption.substr(0, caption.find(L'\0'));
  if (Destroying() || caption == Caption()) return;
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
  if (handle_ && originalProc_) SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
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
  if (parent_) {
    parent_->windowsInTabOrder_ = false;
    parent_->UpdateTabOrder();
  }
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
  // Nothing has moved a child's window since they were last put in order:
  // asking the window manager about each of them would change nothing.
  if (!handle_ || windowsInTabOrder_) return;
  std::vector<HWND> wanted;
  for (const TWinControl* c : InTabOrder()) {
    if (c->handle_) wanted.push_back(c->handle_);
  }
  // Leave the windows alone when they are in order already.
  std::vector<HWND> current;
  for (HWND w = GetWindow(handle_, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (std::find(wanted.begin(), wanted.end(), w) != wanted.end()) current.push_back(w);
  }
  if (current != wanted) {
    HWND previous = HWND_TOP;
    for (HWND w : wanted) {
      SetWindowPos(w, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
      previous = w;
    }
  }
  windowsInTabOrder_ = true;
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
  if (Destroying()) return;
  if (!CanFocus()) throw EInvalidOperation(L"Cannot focus a disabled or invisible window");
  ::SetFocus(handle_);
}

void TWinControl::BringToFront() {
  if (parent_) parent_->windowsInTabOrder_ = false;
  // Already above its siblings: moving it would only cost a round trip.
  if (handle_ && (GetWindowLongW(handle_, GWL_STYLE) & WS_CHILD) && !GetWindow(handle_, GW_HWNDPREV)) return;
  if (handle_) SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::Invalidate() {
  if (handle_) InvalidateRect(handle_, nullptr, Opaque() ? FALSE : TRUE);
}

// --- keys ------------------------------------------------------------------------------

bool TWinControl::DialogKey(const KeyPress&) { return false; }

KeyPress KeyPressOf(UINT key, bool system) noexcept {
  BYTE state[256] = {};
  GetKeyboardState(state);
  const auto held = [&state](int virtualKey) { return (state[virtualKey] & 0x80) != 0; };
  return {key, held(VK_CONTROL), held(VK_SHIFT), system || held(VK_MENU)};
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

// --- what the system and the window around tell ------------------------------------------

void TWinControl::SystemSettingsChanged() {
  // A brush for a colour of the system's is the system's own and follows it;
  // the one made here for any other colour is made again when next needed.
  brush_ = BrushHandle();
  brushColor_ = clNone;
  for (TWinControl* child : std::vector<TWinControl*>(controls_)) child->SystemSettingsChanged();
}

void TWinControl::TopLevelEnabledChanged() {
  // What is hidden (a page in the background, with all on it) has nothing to
  // tell of now, and is passed over however much it holds.
  for (TWinControl* child : std::vector<TWinControl*>(controls_)) {
    if (child->Visible()) child->TopLevelEnabledChanged();
  }
}

void TWinControl::DescendantFocused(TWinControl& control) noexcept {
  if (parent_) parent_->DescendantFocused(control);
}

// --- teardown ------------------------------------------------------------------------

bool TWinControl::WindowsBelowGoWithIt() const noexcept {
  for (const TWinControl* child : controls_) {
    // A child that nothing owns outlives this control, and may keep its window.
    const TComponent* owner = child->Owner();
    const bool owned = owner && child->HeldByOwner();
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
    if (TComponent* owner = child->Owner(); owner && child->HeldByOwner()) {
      owner->DestroyComponent(*child);
    } else {
      child->SetParent(nullptr);
    }
    RemoveChild(child);
  }
  if (TWinControl* parent = parent_) {
    parent->ChildLeaving(*this);
    parent->RemoveChild(this);
    parent_ = nullptr;
    if (!parent->Destroying() && align_ != TAlign::alNone) parent->Realign();
  }
  DestroyHandle();
}

}  // namespace forms
