#pragma once
// Message-loop helpers for tests that drive real windows in-process.

#include <windows.h>

#include <functional>
#include <source_location>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "tests/support/Geometry.h"

namespace testing_support {

// Handles every waiting message, as the application's loop would.
void Pump();
// Handles messages for a while.
void PumpFor(int milliseconds);
// Handles messages until `done` holds or the time is up; returns done().
bool PumpUntil(const std::function<bool()>& done, int timeoutMilliseconds = 5000);

// Runs `action` from inside whichever message loop is running (a modal
// loop, a message box) as soon as `ready` holds. A test schedules the answer
// to a modal dialog this way before it opens the dialog. If `ready` does not
// hold in time, the test fails.
void WhenReady(std::function<bool()> ready, std::function<void()> action, int timeoutMilliseconds = 5000);
// True when nothing scheduled with WhenReady is still waiting. An answer
// still waiting when a test ends is for a dialog that never showed: the
// fixtures fail the test then.
bool NothingPending();
// Forgets everything still waiting (called between tests).
void CancelPending();

// The visible modal form, or null.
forms::TForm* ModalForm();
// The popup menu this thread has on screen, or null.
HWND MenuOnScreen();

// Input as a user gives it. Each fails the test at the caller's line when the
// input could not arrive: a click on a window that is hidden or disabled
// (itself or a parent), keys or text with nothing focused. A modal form that
// is up then ends, so that the test does not wait for ever.
//
// Real mouse messages: press and release the left button at the centre of a
// window, as a click there would.
void Click(HWND window, std::source_location at = std::source_location::current());
void Click(const forms::TWinControl& control, std::source_location at = std::source_location::current());
// Real mouse messages at points of a control's client area, for controls
// that act on where they are pressed: the pointer moves to `down`, the button
// goes down there, the pointer moves to `up` with the button held, and the
// button comes up there. Pressing on one spot and releasing on another tests
// what a control does when the user changes his mind.
enum class MouseButton { Left, Middle };
void Press(const forms::TWinControl& control, POINT down, POINT up, MouseButton button = MouseButton::Left,
           std::source_location at = std::source_location::current());
// A press and release at one point.
void ClickAt(const forms::TWinControl& control, POINT point, std::source_location at = std::source_location::current());
// For a click that must not arrive: fails unless the window (or a parent) is
// hidden or disabled, so that a real click there would go nowhere.
void ClickRefused(const forms::TWinControl& control, std::source_location at = std::source_location::current());
// The title-bar close box: what Windows sends when the user clicks it.
void ClickCloseBox(const forms::TForm& form, std::source_location at = std::source_location::current());
// A key press (WM_KEYDOWN and WM_KEYUP posted to the focused window and
// handled through the application's loop), with modifiers held.
void PressKey(UINT key, bool ctrl = false, bool shift = false,
              std::source_location at = std::source_location::current());
// The same, posted to a window whether or not it has the focus, as another
// program may post it.
void PostKey(HWND target, UINT key, bool ctrl = false, bool shift = false);
// Types text into the focused window as WM_CHAR messages.
void TypeText(const std::wstring& text, std::source_location at = std::source_location::current());

// While it lives, calls `prepare` with every form whose window is being
// created. A form loads its layout as it is constructed, and makes its window
// only when first needed (usually as it shows), so `prepare` sees the form
// with its layout loaded, before the window exists and before it shows: a
// way for a test to reach, say, a dialog that a handler builds and shows by
// itself, and to change what its layout set. Strictly, each window this
// thread makes calls `prepare` with the first form on the screen's list that
// has no window yet, so a test that uses the hook keeps at most one form
// without a window while it lives.
class FormCreationHook {
 public:
  explicit FormCreationHook(std::function<void(forms::TForm&)> prepare);
  FormCreationHook(const FormCreationHook&) = delete;
  FormCreationHook& operator=(const FormCreationHook&) = delete;
  ~FormCreationHook();
};

// Message boxes that appeared while a watcher lived: each is read and closed.
struct MessageBoxSeen {
  std::wstring title;
  std::wstring text;
};
class MessageBoxWatcher {
 public:
  MessageBoxWatcher();
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;
  ~MessageBoxWatcher();
  const std::vector<MessageBoxSeen>& Seen() const;
};

}  // namespace testing_support
