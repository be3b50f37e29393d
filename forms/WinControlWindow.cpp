// The window behind a control: the map from live windows to their controls,
// child-window identifiers, window classes, making a window and tying it to its control,
// the window procedures, and the dispatch of every message to the control's
// WndProc, inside a HandlerScope and an exception boundary.

#include "WinControl.h"

#include <set>
#include <unordered_map>
#include <utility>

#include "Application.h"
#include "Exceptions.h"
#include "ProcessWide.h"
#include "Screen.h"
#include "SystemError.h"
#include "WindowThreadCall.h"

namespace forms {
namespace {

// The control of each window that a control holds; a window not in it is
// not ours. Kept here rather than in the window's user data or a window
// property: setting those is a trip to the window manager for every window
// made and destroyed, and a window that is not ours may keep anything there.
std::unordered_map<HWND, TWinControl*>& ControlsByWindow() {
  static ProcessWide<std::unordered_map<HWND, TWinControl*>> controls;
  return *controls;
}

// Child-window identifiers start above the dialog manager's IDOK and IDCANCEL,
// so that no control is mistaken for one of them.
int NextControlId() {
  static int next = 0;
  next = (next + 1) % 30000;
  return 1000 + next;
}

}  // namespace

TWinControl* TWinControl::FromHandle(HWND window) noexcept {
  if (!window) return nullptr;
  const auto found = ControlsByWindow().find(window);
  return found != ControlsByWindow().end() ? found->second : nullptr;
}

// --- the window -------------------------------------------------------------

void TWinControl::CreateParams(WindowParams& params) {
  params.className = L"forms.Control";
  params.style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (parent_) {
    params.style |= WS_CHILD;
    // Nothing here listens to a child telling its parent that it was made,
    // destroyed or clicked: the messages would be sent for nothing.
    params.exStyle |= WS_EX_NOPARENTNOTIFY;
  }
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

namespace {

// Registers one of the library's own window classes the first time a window
// of it is made. Every class has the same procedure; they differ in name
// (which tells a window's kind from outside) and class style.
void RegisterOwnClass(const WindowParams& params, HINSTANCE instance, WNDPROC procedure) {
  static ProcessWide<std::set<std::wstring>> registered;
  if (registered->contains(params.className)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = params.classStyle;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  if (params.classIcon) {
    // Shared icons: the system keeps them for as long as the module is loaded.
    const auto icon = [&](int cx, int cy) {
      return static_cast<HICON>(
          LoadImageW(instance, params.classIcon, IMAGE_ICON, GetSystemMetrics(cx), GetSystemMetrics(cy), LR_SHARED));
    };
    wc.hIcon = icon(SM_CXICON, SM_CYICON);
    wc.hIconSm = icon(SM_CXSMICON, SM_CYSMICON);
  }
  wc.lpszClassName = params.className.c_str();
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw Exception(L"Cannot register the window class " + params.className + L": " + SystemErrorMessage());
  }
  registered->insert(params.className);
}

HWND CreateWindowFor(const WindowParams& params, HMENU menu, HINSTANCE instance, void* creationData) {
  return CreateWindowExW(params.exStyle, params.className.c_str(), params.caption.c_str(), params.style, params.x,
                         params.y, params.width, params.height, params.parent, menu, instance, creationData);
}

}  // namespace

// A window of a system class (a button, an edit): made, then tied to this
// control and subclassed the classic way, its own procedure kept and called
// for default handling. (The common controls' SetWindowSubclass keeps its
// data in a window property, which costs a trip to the window manager on
// every message under some implementations.)
HWND TWinControl::CreateStandardWindow(const WindowParams& params, HMENU menu, HINSTANCE instance) {
  const HWND window = CreateWindowFor(params, menu, instance, nullptr);
  if (!window) return nullptr;
  try {
    Attach(window);
  } catch (...) {
    // Not tied to this control, the window has no use: it goes, and the
    // error goes to the caller.
    DestroyWindow(window);
    throw;
  }
  originalProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StandardControlProc)));
  return window;
}

// A window of one of the library's own classes: OwnClassProc ties it to this
// control on its first message, WM_NCCREATE, from the creation data.
HWND TWinControl::CreateOwnClassWindow(const WindowParams& params, HMENU menu, HINSTANCE instance) {
  RegisterOwnClass(params, instance, &OwnClassProc);
  return CreateWindowFor(params, menu, instance, this);
}

void TWinControl::CreateHandle() {
  if (handle_) return;
  WindowParams params;
  CreateParams(params);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const auto menu =
      (params.style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())) : nullptr;
  const HWND window = params.standardControl ? CreateStandardWindow(params, menu, instance)
                                             : CreateOwnClassWindow(params, menu, instance);
  if (!window && creationError_) std::rethrow_exception(std::exchange(creationError_, nullptr));
  if (!window || handle_ != window) {
    const std::wstring reason = SystemErrorMessage();
    if (window) DestroyWindow(window);
    throw Exception(L"Cannot create a window of class " + params.className + L": " + reason);
  }
  // A standard control draws its text in the window's font; the library's
  // own windows draw with the control's font object and never ask.
  if (params.standardControl) SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
  UpdateBoundsFromWindow();
  // The new window went below its siblings, wherever its tab order puts it.
  if (parent_) parent_->windowsInTabOrder_ = false;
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
  // Made in tab order, they are in it.
  windowsInTabOrder_ = inOrder;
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

void TWinControl::Attach(HWND window) {
  ControlsByWindow().insert_or_assign(window, this);
  handle_ = window;
}

void TWinControl::Detach() noexcept {
  if (!handle_) return;
  ControlsByWindow().erase(handle_);
  if (originalProc_) SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc_));
  originalProc_ = nullptr;
  handle_ = nullptr;
}

LRESULT CALLBACK TWinControl::OwnClassProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWinControl* self = nullptr;
  if (msg == WM_NCCREATE) {
    self = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (self) {
      try {
        self->Attach(window);
      } catch (...) {
        // Nothing may unwind through the system's code: the creation fails
        // here, and CreateHandle throws the error.
        self->creationError_ = std::current_exception();
        return FALSE;
      }
    }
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
  // An exception boundary: nothing a handler throws reaches Windows.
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

namespace {

// The window a notification that a parent receives comes from, or null for
// any other message: the child names itself in a different place in each.
HWND NotificationSender(const Message& message) noexcept {
  switch (message.msg) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: return reinterpret_cast<HWND>(message.lParam);
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(message.lParam);
      return header ? header->hwndFrom : nullptr;
    }
    case WM_DRAWITEM: {
      // wParam is zero for a menu, which is no child window.
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.lParam);
      return message.wParam && item ? item->hwndItem : nullptr;
    }
    default: return nullptr;
  }
}

}  // namespace

// A notification from a child goes back to the child's own object, which
// answers it (a button hears that it was clicked, an edit says its colours).
bool TWinControl::ReturnToSender(Message& message) {
  TWinControl* child = FromHandle(NotificationSender(message));
  return child && child != this && child->WmNotificationReturned(message);
}

void TWinControl::WndProc(Message& message) {
  if (ReturnToSender(message)) return;
  switch (message.msg) {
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
    case WM_SETTEXT:
      // Whoever sets the text of one of the library's own windows, the
      // control knows it (see Caption).
      if (!originalProc_) caption_ = message.lParam ? reinterpret_cast<const wchar_t*>(message.lParam) : L"";
      break;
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
    default:
      if (IsWindowThreadCall(message.msg)) {
        // A call from another thread of this process, to run here.
        message.result = RunWindowThreadCall(message.lParam);
        return;
      }
      break;
  }
  DefaultHandler(message);
}

bool TWinControl::WmNotificationReturned(Message& message) {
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

}  // namespace forms
