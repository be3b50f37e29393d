#pragma once
// A form: a top-level window built from its class's layout, which can also
// be docked into another control as a frameless child, and shown modally.

#include <windows.h>

#include <vector>

#include "FocusRegions.h"
#include "Published.h"
#include "WinControl.h"

namespace forms {

// What a form is at a moment, as its parent says: a window of its own, with
// the overlapped frame, or docked into another control as a frameless child.
enum class TFormRole { TopLevel, Docked };

// The window styles of a form's frame in a role: those the frame sets, and
// those of the other role's frame that it takes away. Every place that makes
// or changes a form's frame takes its styles from here.
struct FormFrame {
  DWORD style;
  DWORD exStyle;
  DWORD clearStyle;
  DWORD clearExStyle;
};
FormFrame FrameOf(TFormRole role) noexcept;

class TForm : public TWinControl {
 public:
  FORMS_CLASS_INFO
  static void DescribeProperties(PropertyTable& table);

  // Construction (see Make and TFormClass) loads the layout named after the
  // class; the window itself is made when first needed.
  explicit TForm(TComponent* owner);
  // A form with no layout, to be filled in code.
  struct NoLayout {};
  TForm(TComponent* owner, NoLayout);
  ~TForm() override;

  // What the class publishes to its layout.
  virtual const PublishedTable& Published() const;

  void Show();
  void Hide() { SetVisible(false); }
  // A modal form ends with mrCancel; the main form ends the application;
  // any other form hides.
  void Close();
  void SetVisible(bool visible) override;

  // Runs a nested message loop until the form gets a modal result, and
  // returns it. Meanwhile the application's other windows are disabled; they
  // are enabled again, and the focus is put back, however the loop ends.
  TModalResult ShowModal();
  bool Modal() const noexcept { return modal_; }
  TModalResult ModalResult() const noexcept { return modalResult_; }
  void SetModalResult(TModalResult result) noexcept { modalResult_ = result; }

  TWindowState WindowState() const noexcept { return windowState_; }
  void SetWindowState(TWindowState state);
  TPosition Position() const noexcept { return position_; }
  void SetPosition(TPosition position) noexcept { position_ = position; }
  TBorderStyle BorderStyle() const noexcept { return borderStyle_; }

  TFormRole Role() const noexcept { return Parent() ? TFormRole::Docked : TFormRole::TopLevel; }
  // Moves the form into `site` as a child without frame or title bar.
  void ManualDock(TWinControl& site);
  void SetParent(TWinControl* parent) override;

  // Raises EInvalidOperation "Cannot focus a disabled or invisible window"
  // when the form itself is hidden or disabled.
  void SetFocus() override;
  // Puts the focus inside the form: on the control that last had it, else on
  // the first control in tab order, else on the form.
  void FocusContent();
  // The control inside the form that had the focus last, while it lives.
  TWinControl* ActiveControl() const noexcept { return activeControl_.Get(); }

  bool DialogKey(const KeyPress& key) override;
  void ScaleForDpi(int newDpi) override;

  // What the window shows of the keyboard's cues (UISF_HIDEFOCUS and
  // UISF_HIDEACCEL: focus rectangles and access keys hidden), kept by the
  // top-level form for every window inside it, as the system's dialog
  // manager keeps it for a dialog: hidden from the start unless the user
  // asked Windows to show them always, shown once the keyboard is used.
  WORD UiState() const noexcept;
  // UIS_SET, UIS_CLEAR or UIS_INITIALIZE of these flags: every window inside
  // hears of a change (WM_UPDATEUISTATE), the system's controls included.
  void ChangeUiState(WORD action, WORD flags);
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int width) override;
  void SetClientHeight(int height) override;

  TNotifyEvent OnShow;

 protected:
  void AfterConstruction() override;
  void CreateParams(WindowParams& params) override;
  void HandleCreated() override;
  void WndProc(Message& message) override;
  void Notification(TComponent& component) noexcept override;
  void DescendantFocused(TWinControl& control) noexcept override;
  bool WindowSurvivesUnparenting() const noexcept override { return true; }
  void Teardown() noexcept override;

 private:
  bool TopLevel() const noexcept { return Role() == TFormRole::TopLevel; }
  // Docked (FormDocking.cpp).
  void ChangeFrame(TFormRole role);
  // Top-level (FormTopLevel.cpp).
  void ShowTopLevel(bool visible);
  void PlaceForShow();
  // Message handlers; each returns true when it handled the message fully.
  bool WmActivate(bool active, bool minimized);
  bool WmDpiChanged(int dpi, const RECT& suggested);
  void WmSettingChange();
  void WmSysColorChange();
  // The program's icon (the executable's MAINICON) is the form class's, at
  // the system's density; a window at another density gets its own here.
  static constexpr const wchar_t* kIcon = L"MAINICON";
  void LoadIcons();

  SIZE FrameSize() const;

  bool loadLayout_ = true;
  WORD uiState_ = 0;
  SIZE clientSize_{-1, -1};  // asked for before the window exists
  bool modal_ = false;
  bool placed_ = false;
  TModalResult modalResult_ = mrNone;
  TWindowState windowState_ = TWindowState::wsNormal;
  TPosition position_ = TPosition::poDefaultPosOnly;
  TBorderStyle borderStyle_ = TBorderStyle::bsSizeable;
  Watched<TWinControl> activeControl_;
  // Where F6 takes the focus in each region (kept by a top-level form).
  FocusRegions regions_;
  HWND savedFocus_ = nullptr;
  IconHandle bigIcon_;
  IconHandle smallIcon_;
};

// The form `control` lives in (the control itself when it is a form), or null.
TForm* ParentForm(const TWinControl& control) noexcept;

// The controls the Tab key stops at inside `control`, in the order it goes:
// each control's children in tab order, a control that is a tab stop taken
// as it is, any other looked into for stops of its own. What is hidden or
// disabled, with all inside it (a page in the background, with the window
// docked in it), is passed over unread: a window of a thousand pages is
// walked as quickly as one of three. This is the system's dialog manager's
// order, read from the controls rather than asked of their windows one by
// one.
std::vector<TWinControl*> TabStopsIn(const TWinControl& control);

}  // namespace forms
