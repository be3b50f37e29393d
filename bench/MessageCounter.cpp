#include "MessageCounter.h"

#include <windows.h>

namespace bench {
namespace {

HHOOK sentHook = nullptr;
HHOOK queuedHook = nullptr;
bool counting = false;
int counted = 0;

LRESULT CALLBACK OnSent(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && counting) ++counted;
  return CallNextHookEx(sentHook, code, wParam, lParam);
}

LRESULT CALLBACK OnQueued(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE && counting) ++counted;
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

void MessageCounter::Start() {
  counted = 0;
  counting = true;
}

int MessageCounter::Stop() {
  counting = false;
  return counted;
}

}  // namespace bench
