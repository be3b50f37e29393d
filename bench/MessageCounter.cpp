/*
 * Counts messages through two hooks on the constructing thread, one for sent messages and one for
 * those taken from the queue. Both hook procedures pass what they see to Note, which raises a
 * count and, when asked, an entry of a trace. The hook handles, the flag and the count are
 * file-wide, because the system calls a hook procedure without an object, so one MessageCounter
 * may exist at a time.
 */
#include "MessageCounter.h"

#include <windows.h>

#include <cstdio>

namespace bench {
namespace {

HHOOK sentHook = nullptr;
HHOOK queuedHook = nullptr;
bool counting = false;
int counted = 0;
MessageCounter::Trace* tracing = nullptr;

void Note(HWND window, UINT message) {
  ++counted;
  if (!tracing) return;
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  // A pair not yet in the map starts at 0, so its first message makes it 1.
  ++(*tracing)[{message, name}];
}

LRESULT CALLBACK OnSent(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && counting) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    Note(sent->hwnd, sent->message);
  }
  // The hook only watches: the message goes on along the chain whether or not it was counted.
  return CallNextHookEx(sentHook, code, wParam, lParam);
}

LRESULT CALLBACK OnQueued(int code, WPARAM wParam, LPARAM lParam) {
  // A look with PM_NOREMOVE calls this hook too and leaves the message in the queue, so without
  // this test one message could be counted twice.
  if (code == HC_ACTION && wParam == PM_REMOVE && counting) {
    const auto* queued = reinterpret_cast<const MSG*>(lParam);
    Note(queued->hwnd, queued->message);
  }
  return CallNextHookEx(queuedHook, code, wParam, lParam);
}

}  // namespace

MessageCounter::MessageCounter() {
  sentHook = SetWindowsHookExW(WH_CALLWNDPROC, OnSent, nullptr, GetCurrentThreadId());
  queuedHook = SetWindowsHookExW(WH_GETMESSAGE, OnQueued, nullptr, GetCurrentThreadId());
}

MessageCounter::~MessageCounter() {
  UnhookWindowsHookEx(sentHook);
  UnhookWindowsHookEx(queuedHook);
  sentHook = queuedHook = nullptr;
}

void MessageCounter::Start(Trace* trace) {
  counted = 0;
  tracing = trace;
  counting = true;
}

int MessageCounter::Stop() {
  counting = false;
  // The caller's trace is let go here, so it need live only from Start to Stop; the count stays
  // until the next Start.
  tracing = nullptr;
  return counted;
}

std::string MessageName(unsigned message) {
  static const std::pair<unsigned, const char*> kNames[] = {
      {WM_CREATE, "WM_CREATE"},
      {WM_DESTROY, "WM_DESTROY"},
      {WM_MOVE, "WM_MOVE"},
      {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"},
      {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_ENABLE, "WM_ENABLE"},
      {WM_SETREDRAW, "WM_SETREDRAW"},
      {WM_SETTEXT, "WM_SETTEXT"},
      {WM_GETTEXT, "WM_GETTEXT"},
      {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
      {WM_PAINT, "WM_PAINT"},
      {WM_ERASEBKGND, "WM_ERASEBKGND"},
      {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
      {WM_SETCURSOR, "WM_SETCURSOR"},
      {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"},
      {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
      {WM_SETFONT, "WM_SETFONT"},
      {WM_GETFONT, "WM_GETFONT"},
      {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_NOTIFY, "WM_NOTIFY"},
      {WM_STYLECHANGING, "WM_STYLECHANGING"},
      {WM_STYLECHANGED, "WM_STYLECHANGED"},
      {WM_GETICON, "WM_GETICON"},
      {WM_NCCREATE, "WM_NCCREATE"},
      {WM_NCDESTROY, "WM_NCDESTROY"},
      {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
      {WM_NCHITTEST, "WM_NCHITTEST"},
      {WM_NCPAINT, "WM_NCPAINT"},
      {WM_NCACTIVATE, "WM_NCACTIVATE"},
      {WM_GETDLGCODE, "WM_GETDLGCODE"},
      {WM_COMMAND, "WM_COMMAND"},
      {WM_TIMER, "WM_TIMER"},
      {WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT"},
      {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"},
      {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
      {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
      {WM_IME_SETCONTEXT, "WM_IME_SETCONTEXT"},
      {WM_IME_NOTIFY, "WM_IME_NOTIFY"},
      {WM_UPDATEUISTATE, "WM_UPDATEUISTATE"},
      {WM_QUERYUISTATE, "WM_QUERYUISTATE"},
      {WM_CHANGEUISTATE, "WM_CHANGEUISTATE"},
      {WM_GETOBJECT, "WM_GETOBJECT"},
      {BM_SETSTATE, "BM_SETSTATE"},
      {BM_SETSTYLE, "BM_SETSTYLE"},
      {EM_SETSEL, "EM_SETSEL"},
      {EM_GETSEL, "EM_GETSEL"},
  };
  for (const auto& [number, name] : kNames) {
    if (number == message) return name;
  }
  // At least four digits, so 0x4a gives "0x004a"; the longest result, "0xffffffff", takes 11
  // characters with its terminator and fits.
  char text[16];
  std::snprintf(text, sizeof text, "0x%04x", message);
  return text;
}

}  // namespace bench
