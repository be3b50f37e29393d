#pragma once
// A component with a window: its place in the parent tree, geometry,
// alignment, font and colour, focus, and the window procedure.
//
// The window procedure is the one place where messages meet objects, and a
// boundary for exceptions: whatever a handler lets escape goes to the
// application's default handler there, and the message counts as handled.
// (The application's key handling is the other such boundary of the
// library; see the README's seams.)
// Windows of the library's own classes find their object through the
// creation parameters; standard controls are subclassed (their procedure is
// replaced, and called for default handling). Notifications a
// parent receives from a child (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*,
// WM_DRAWITEM) go back to the child's object.
//
// A handler may destroy the very control whose message is being handled.
// Every message is handled inside a HandlerScope (Component.h), so such a
// control is torn down at once but stays in memory until the message is
// done; code that must know whether it still has a control to work on
// checks a LifeWatch.

#include <windows.h>

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Component.h"
#include "Font.h"
#include "Handles.h"
#include "Types.h"

namespace forms {

struct Message {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
};

struct KeyPress {
  UINT key;  // virtual-key code
  bool ctrl;
  bool shift;
  bool alt;
};
// A key with the modifiers held as the message that brings it was sent
// (`system`: a WM_SYSKEYDOWN, which Alt makes). The modifiers are read in
// one call: under Wine each call is a round trip to the window manager.
KeyPress KeyPressOf(UINT key, bool system = false) noexcept;

// What a control asks for when its window is created.
struct WindowParams {
  std::wstring className;
  bool standardControl = false;  // a system class: subclassed after creation
  UINT classStyle = CS_DBLCLKS;  // for the library's own classes
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // parent, or owner of a top-level window
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::wstring caption;
  // The icon resource (in the executable) that the library's own class shows
  // in the title bar and on the taskbar, at the system's density; none when null.
  const wchar_t* classIcon = nullptr;
};

class TWinControl : public TComponent {
 public:
  FORMS_CLASS_INFO

  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  // The layout properties every control has (WinControlProperties.cpp).
  static void DescribeProperties(PropertyTable& table);

  // The window. It is made when first needed: when the control (or its form)
  // is shown, or when HandleNeeded() asks for it. Until then a control keeps
  // its settings in its fields, so building a form from its layout makes no
  // window at all, and a form docked right after it is built never exists as
  // a top-level window.
  //
  // Handle() only reports: null while there is no window.
  HWND Handle() const noexcept { return handle_; }
  bool HandleAllocated() const noexcept { return handle_ != nullptr; }
  // Makes the window (and its parents' windows) if it does not exist yet,
  // and returns it.
  HWND HandleNeeded();
  // The object of one of this library's windows, or null.
  static TWinControl* FromHandle(HWND window) noexcept;

  TWinControl* Parent() const noexcept { return parent_; }
  virtual void SetParent(TWinControl* parent);
  int ControlCount() const noexcept { return static_cast<int>(controls_.size()); }
  TWinControl* Controls(int index) const;

  // Geometry in device pixels, relative to the parent's client area (to the
  // screen for a top-level window).
  int Left() const noexcept { return bounds_.left; }
  int Top() const noexcept { return bounds_.top; }
  int Width() const noexcept { return bounds_.right - bounds_.left; }
  int Height() const noexcept { return bounds_.bottom - bounds_.top; }
  RECT BoundsRect() const noexcept { return bounds_; }
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  virtual void SetBounds(int left, int top, int width, int height);
  virtual int ClientWidth() const;
  virtual int ClientHeight() const;
  virtual void SetClientWidth(int width);
  virtual void SetClientHeight(int height);

  TAlign Align() const noexcept { return align_; }
  void SetAlign(TAlign align);
  bool AlignWithMargins() const noexcept { return alignWithMargins_; }
  void SetAlignWithMargins(bool value);
  const TMargins& Margins() const noexcept { return margins_; }
  void SetMargins(const TMargins& margins);
  // Lays out the aligned children again.
  void Realign();

  bool Visible() const noexcept { return visible_; }
  virtual void SetVisible(bool visible);
  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled);

  // The window text: a form's or label's caption, a button's caption, an edit's text.
  std::wstring Caption() const;
  void SetCaption(std::wstring_view caption);

  TColor Color() const noexcept { return color_; }
  void SetColor(TColor color);
  bool ParentColor() const noexcept { return parentColor_; }
  void SetParentColor(bool value);

  TFont& Font() noexcept { return font_; }
  const TFont& Font() const noexcept { return font_; }
  bool ParentFont() const noexcept { return parentFont_; }
  void SetParentFont(bool value);

  int TabOrder() const noexcept { return tabOrder_; }
  void SetTabOrder(int order);
  bool TabStop() const noexcept { return tabStop_; }
  void SetTabStop(bool value);
  // Orders the children's windows by tab order (the dialog manager's Tab key follows window order).
  void UpdateTabOrder();
  // The children, by tab order; those without one come last, as they were.
  std::vector<TWinControl*> InTabOrder() const;

  // True when this control and all its parents are visible and enabled.
  bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();
  void BringToFront();
  void Invalidate();

  int Dpi() const noexcept { return dpi_; }
  // A figure given at 96 DPI, at this control's density.
  int ScaleFromDesign(int value) const;
  // Moves this control and its children to another density: geometry,
  // margins and fonts are scaled.
  virtual void ScaleForDpi(int newDpi);

  // Called once the layout that built this control is fully loaded.
  virtual void Loaded();

  // The form offers each key press to the controls before the focused one sees
  // it; a control that acts on it returns true and the key goes no further.
  virtual bool DialogKey(const KeyPress& key);
  // The regions F6 moves between (FocusRegions.h) that this control makes,
  // added in the order they show: by default the control itself, when it
  // is shown and is a focus stop or holds one. A control made of parts that
  // users take for panes of their own names each part instead.
  virtual void AddFocusRegions(std::vector<TWinControl*>& regions);

  // The user changed the system's colours, high contrast, the theme or
  // another setting: whatever the control made from them is made again, in
  // this control and every one inside it. The form that hears of the change
  // calls it, then repaints itself and everything inside.
  virtual void SystemSettingsChanged();

  // The top-level window this control lives in was disabled or enabled
  // again (as a modal dialog does to the windows behind it). The top-level
  // form that hears of it calls it; the default tells every child shown.
  virtual void TopLevelEnabledChanged();

 protected:
  virtual void CreateParams(WindowParams& params);
  void CreateHandle();
  void DestroyHandle() noexcept;
  // The window exists and has every setting applied.
  virtual void HandleCreated() {}

  virtual void WndProc(Message& message);
  void DefaultHandler(Message& message);
  // A notification (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*) that the parent
  // received from this control's window and returned to it. Unrelated to
  // TComponent::Notification, which tells of a component going away.
  virtual bool WmNotificationReturned(Message& message);
  // Where aligned children go, in client coordinates.
  virtual RECT AlignArea() const;
  virtual void AlignControls();
  virtual void FontChanged();
  virtual void ColorChanged();
  virtual void CaptionChanged() {}
  // True for a control that paints every pixel of its window in WM_PAINT:
  // when it asks to be painted again, its background is not erased first.
  virtual bool Opaque() const noexcept { return false; }

  HBRUSH BackgroundBrush();
  void EraseBackground(HDC dc);
  void SetVisibleField(bool visible) noexcept { visible_ = visible; }
  // Reads the window's position back into the stored bounds.
  void UpdateBoundsFromWindow();

  // A control inside this one took the focus (`control` is a child, or
  // further down). The default passes it on to the parent; a control that
  // keeps track of its focus, as a form does, keeps it and stops there.
  virtual void DescendantFocused(TWinControl& control) noexcept;
  // True for a control whose window lives on when it leaves its parent (a
  // form becomes a top-level window again); a child window cannot.
  virtual bool WindowSurvivesUnparenting() const noexcept { return false; }

  // Teardown, the same for every control:
  //  1. Teardown(), the subclass's own part, while the control is whole: its
  //     windows, its content and its place in its parent are all still there;
  //  2. when no window below outlives it, the whole tree of windows goes in
  //     one DestroyWindow;
  //  3. the components it owns are destroyed;
  //  4. children that others own are destroyed by their owners, children
  //     nobody owns are let go;
  //  5. the control leaves its parent, and its window (if still there) goes.
  void BeforeDestruction() noexcept final;  // NOLINT(bugprone-exception-escape): see the definition
  // Step 1 above.
  virtual void Teardown() noexcept {}
  // A child has joined this control (it is among the children; its window is
  // not made yet), or is about to leave it (its window is still there). A
  // control that keeps children of a kind in a list of its own keeps it here.
  virtual void ChildJoined(TWinControl& /*child*/) {}
  virtual void ChildLeaving(TWinControl& /*child*/) noexcept {}
  // True when no window inside this control outlives it.
  bool WindowsBelowGoWithIt() const noexcept;

 private:
  // The window, in WinControlWindow.cpp.
  HWND CreateStandardWindow(const WindowParams& params, HMENU menu, HINSTANCE instance);
  HWND CreateOwnClassWindow(const WindowParams& params, HMENU menu, HINSTANCE instance);
  static LRESULT CALLBACK OwnClassProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK StandardControlProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  // Hands a notification from a child window to the child's object; true
  // when the child handled it.
  bool ReturnToSender(Message& message);
  // Ties the window to this control; throws when the map of windows cannot grow.
  void Attach(HWND window);
  void Detach() noexcept;
  void RemoveChild(TWinControl* child) noexcept;
  void ApplyParentFont();
  void ApplyParentColor();
  void PlaceWindow();

  HWND handle_ = nullptr;
  WNDPROC originalProc_ = nullptr;  // a standard control's own procedure
  // Why the window procedure refused to create this control's window, for
  // CreateHandle to throw once the system's code is left behind.
  std::exception_ptr creationError_;
  TWinControl* parent_ = nullptr;
  std::vector<TWinControl*> controls_;
  RECT bounds_{0, 0, 0, 0};
  TAlign align_ = TAlign::alNone;
  bool alignWithMargins_ = false;
  TMargins margins_;
  bool visible_ = true;
  bool enabled_ = true;
  std::wstring caption_;
  TColor color_ = clBtnFace;
  bool parentColor_ = false;
  TFont font_;
  bool parentFont_ = true;
  int tabOrder_ = -1;
  bool tabStop_ = false;
  int dpi_;
  bool aligning_ = false;
  // The children's windows are in tab order, as this control last put them
  // or made them; false once anything may have moved one.
  bool windowsInTabOrder_ = false;
  BrushHandle brush_;
  TColor brushColor_ = clNone;
};

}  // namespace forms
