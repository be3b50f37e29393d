// The commands about windows: their trees, the focus, and messages sent to
// them. Every question to another process's window goes with a time limit,
// so that a program that hangs makes the test fail instead of the inspector
// wait with it.

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <sstream>
#include <vector>

#include "Commands.h"
#include "Json.h"
#include "Text.h"

namespace wininspect {

// Stretches a time limit in milliseconds by the factor in TABDOCK_TIMEOUT_SCALE. The factor is
// worked out at the first call and kept, so a later change of the variable has no effect. With
// "2.5", a base of 5000 gives 12500.
UINT MessageTimeout(UINT base) {
  static const double scale = [] {
    wchar_t value[32] = {};
    const DWORD length = GetEnvironmentVariableW(L"TABDOCK_TIMEOUT_SCALE", value, 32);
    // Length 0 means the variable is unset or empty; 32 or more means it did not fit and the
    // buffer holds nothing to parse. Both leave the limits as they are.
    const double parsed = length > 0 && length < 32 ? std::wcstod(value, nullptr) : 1.0;
    // Text that is no number parses as 0 and falls back to 1, so a limit can grow but not shrink.
    // The upper bound keeps the product within a UINT: 5000 * 1000 is 5,000,000.
    return parsed >= 1.0 && parsed <= 1000.0 ? parsed : 1.0;
  }();
  return static_cast<UINT>(base * scale);
}

namespace {

// The top-level window is at depth 0; one at depth 64 is still written, with an empty list of
// children, which bounds the recursion.
constexpr int kMaxWindowDepth = 64;

// The caption or control text; nullopt when the window did not answer in time.
std::optional<std::wstring> WindowText(HWND window) {
  DWORD_PTR length = 0;
  // Each of the two messages has a time limit of its own, so a slow window can cost the wait
  // twice.
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, MessageTimeout(), &length)) {
    return std::nullopt;
  }
  // The length is whatever the other program answers, so it is capped at 1,048,576 characters
  // before memory is reserved for it.
  if (length > (1u << 20)) length = 1u << 20;
  // WM_GETTEXT counts the terminating null in the size it is given: a text of 5 characters needs
  // room for 6.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                           MessageTimeout(), &copied)) {
    return std::nullopt;
  }
  // The copied count is the window's own answer too; taking the smaller number keeps the text
  // inside what was reserved and drops the place of the null.
  text.resize(std::min<size_t>(copied, length));
  // Some controls report a length larger than what they copy.
  text.resize(std::wcslen(text.c_str()));
  return text;
}

std::wstring ClassName(HWND window) {
  wchar_t name[256] = {};
  // A window that has gone in the meantime gives length 0, hence an empty name rather than an
  // error.
  const int length = GetClassNameW(window, name, 256);
  return std::wstring(name, length > 0 ? static_cast<size_t>(length) : 0);
}

using DpiForWindowFunction = UINT(WINAPI*)(HWND);

// GetDpiForWindow arrived after the Windows version we build for.
DpiForWindowFunction DpiForWindow() {
  // Looked up once; null where user32 has no such function, so a caller must test the result
  // before calling it.
  static const auto function = reinterpret_cast<DpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return function;
}

// Writes one window and, through itself, its descendants, parent before children. The window may
// vanish at any moment: the values start at zero, and a call that fails leaves them so instead of
// ending the answer.
void WriteWindow(Json& json, HWND window, bool topLevel, int depth) {
  DWORD pid = 0;
  const DWORD tid = GetWindowThreadProcessId(window, &pid);
  RECT rect{};
  RECT client{};
  GetWindowRect(window, &rect);
  GetClientRect(window, &client);
  POINT origin{0, 0};
  // Turns the client area's corner into screen coordinates, the same ones `rect` is in, so that
  // the two can be compared.
  ClientToScreen(window, &origin);

  json.BeginObject();
  json.Field("hwnd", window).Field("pid", pid).Field("tid", tid).Field("class", ClassName(window));
  if (auto text = WindowText(window)) {
    json.Field("text", *text);
  } else {
    json.NullField("text");
  }
  json.RectField("rect", rect);
  json.PairField("client", client.right - client.left, client.bottom - client.top);
  json.PairField("client_origin", origin.x, origin.y);
  json.Field("visible", IsWindowVisible(window) != FALSE);
  json.Field("enabled", IsWindowEnabled(window) != FALSE);
  json.Field("style", static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE) & 0xffffffff));
  json.Field("exstyle", static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_EXSTYLE) & 0xffffffff));
  json.Field("owner", GetWindow(window, GW_OWNER));
  // A control's id means something for child windows only. "dpi" is left out altogether where the
  // system cannot tell it.
  if (topLevel) {
    json.Field("minimized", IsIconic(window) != FALSE).Field("maximized", IsZoomed(window) != FALSE);
    if (auto dpiForWindow = DpiForWindow()) json.Field("dpi", dpiForWindow(window));
  } else {
    json.Field("id", static_cast<long long>(GetWindowLongPtrW(window, GWLP_ID)));
    // GetParent would give the owner for a popup window; GA_PARENT gives the true parent.
    json.Field("parent", GetAncestor(window, GA_PARENT));
  }
  json.Key("children").BeginArray();
  if (depth < kMaxWindowDepth) {
    // Siblings come in Z order, the topmost first.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      WriteWindow(json, child, false, depth + 1);
    }
  }
  json.EndArray();
  json.EndObject();
}

// Serves both EnumWindows and EnumThreadWindows; `windows` carries the address of the caller's
// vector, and TRUE asks for the next window.
BOOL CALLBACK CollectWindow(HWND window, LPARAM windows) {
  reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
  return TRUE;
}

}  // namespace

std::string WindowsCommand(const std::string& argument) {
  std::optional<unsigned long long> onlyPid;
  if (!argument.empty()) {
    onlyPid = ParseNumber(argument);
    if (!onlyPid) return ErrorLine("windows: bad process id '" + argument + "'");
  }
  // The handles are gathered first and examined afterwards, as writing a window can wait for its
  // program.
  std::vector<HWND> topLevel;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&topLevel));
  Json json;
  json.BeginObject().Key("windows").BeginArray();
  for (HWND window : topLevel) {
    if (onlyPid) {
      DWORD pid = 0;
      GetWindowThreadProcessId(window, &pid);
      if (pid != *onlyPid) continue;
    }
    if (!IsWindow(window)) continue;  // gone while we were looking
    WriteWindow(json, window, true, 0);
  }
  json.EndArray().EndObject();
  return json.Text();
}

std::string FocusCommand() {
  HWND foreground = GetForegroundWindow();
  DWORD pid = 0;
  const DWORD tid = foreground ? GetWindowThreadProcessId(foreground, &pid) : 0;
  GUITHREADINFO info{};
  // GetGUIThreadInfo fails unless the size is filled in.
  info.cbSize = sizeof info;
  // Thread 0 means the foreground thread, which is what we want without a
  // foreground window too.
  if (!GetGUIThreadInfo(tid, &info)) {
    return ErrorLine("focus: GetGUIThreadInfo failed, error " + std::to_string(GetLastError()));
  }
  Json json;
  json.BeginObject();
  json.Field("foreground", foreground).Field("pid", pid).Field("tid", tid);
  json.Field("active", info.hwndActive).Field("focus", info.hwndFocus).Field("capture", info.hwndCapture);
  json.Field("menu_owner", info.hwndMenuOwner).Field("move_size", info.hwndMoveSize);
  // The caret's rectangle is in client coordinates of the caret's window, not the screen's.
  json.Field("caret", info.hwndCaret).RectField("caret_rect", info.rcCaret);
  json.Field("flags", info.flags);
  json.EndObject();
  return json.Text();
}

// A message to another process's window, as the system would send it
// (closing a window, ending the session). "post" only queues it; "send"
// waits for the window's answer, within the time limit.
std::string MessageCommand(const std::string& verb, const std::string& argument) {
  const std::string usage = verb + ": expected HWND MSG WPARAM LPARAM, got '" + argument + "'";
  std::istringstream words(argument);
  std::string part[4];
  std::optional<uint64_t> number[4];
  for (int i = 0; i < 4; ++i) {
    // Past this loop all four numbers are present, which the dereferences below rely on.
    if (!(words >> part[i]) || !(number[i] = ParseNumber(part[i]))) return ErrorLine(usage);
  }
  std::string rest;
  if (words >> rest) return ErrorLine(usage);
  HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(*number[0]));
  if (!IsWindow(window)) return ErrorLine(verb + ": no window " + part[0]);
  const UINT message = static_cast<UINT>(*number[1]);
  const WPARAM wParam = static_cast<WPARAM>(*number[2]);
  // The bits are kept and the sign follows from them: in a 64-bit build 18446744073709551615
  // arrives as -1.
  const LPARAM lParam = static_cast<LPARAM>(*number[3]);
  Json json;
  // Any verb other than "post" takes the sending path below.
  if (verb == "post") {
    if (!PostMessageW(window, message, wParam, lParam)) {
      return ErrorLine("post: PostMessage failed, error " + std::to_string(GetLastError()));
    }
    json.BeginObject().Field("posted", true).EndObject();
    return json.Text();
  }
  // The window may be gone once it has answered: its thread is noted first.
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, MessageTimeout(5000), &result)) {
    return ErrorLine("send: no answer, error " + std::to_string(GetLastError()));
  }
  // What the window's thread had left the moment it answered, before it
  // could handle anything else: what a message did inside itself shows here.
  std::vector<HWND> left;
  // Lists the thread's windows that are not children; if the thread has ended, the list is empty.
  EnumThreadWindows(thread, CollectWindow, reinterpret_cast<LPARAM>(&left));
  json.BeginObject().Field("result", static_cast<uint64_t>(result));
  json.Key("thread_windows").BeginArray();
  for (HWND w : left) json.BeginObject().Field("hwnd", w).Field("class", ClassName(w)).EndObject();
  json.EndArray().EndObject();
  return json.Text();
}

std::string PlaceCommand(const std::string& argument) {
  const std::string usage = "place: expected HWND X Y WIDTH HEIGHT, got '" + argument + "'";
  std::istringstream words(argument);
  std::string part;
  std::optional<uint64_t> number[5];
  for (auto& n : number) {
    if (!(words >> part) || !(n = ParseNumber(part))) return ErrorLine(usage);
  }
  if (words >> part) return ErrorLine(usage);
  HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(*number[0]));
  if (!IsWindow(window)) return ErrorLine("place: no window " + std::to_string(*number[0]));
  // Keeps the low 32 bits, so 4294967196 stands for -100, a place left of or above the origin.
  const auto at = [&](int i) { return static_cast<int>(*number[i]); };
  // SWP_NOZORDER makes the null second argument ignored; without it, null would mean the top of
  // the Z order.
  if (!SetWindowPos(window, nullptr, at(1), at(2), at(3), at(4), SWP_NOZORDER | SWP_NOACTIVATE)) {
    return ErrorLine("place: SetWindowPos failed, error " + std::to_string(GetLastError()));
  }
  Json json;
  json.BeginObject().Field("placed", true).EndObject();
  return json.Text();
}

std::string SysColorCommand(const std::string& argument) {
  const std::string usage = "syscolor: expected INDEX RGB, got '" + argument + "'";
  std::istringstream words(argument);
  std::string part;
  std::optional<uint64_t> number[2];
  for (auto& n : number) {
    if (!(words >> part) || !(n = ParseNumber(part))) return ErrorLine(usage);
  }
  if (words >> part) return ErrorLine(usage);
  const int element = static_cast<int>(*number[0]);
  // A COLORREF has red in its lowest byte: 255 is pure red, 16711680 pure blue.
  const auto color = static_cast<COLORREF>(*number[1]);
  // Read before the change and handed back, so the caller can restore it. An index the system does
  // not know also reads as 0, like black.
  const COLORREF previous = GetSysColor(element);
  // System colors belong to the whole desktop session, so the change shows in other programs and
  // outlasts this process.
  if (!SetSysColors(1, &element, &color)) {
    return ErrorLine("syscolor: SetSysColors failed, error " + std::to_string(GetLastError()));
  }
  Json json;
  json.BeginObject().Field("previous", static_cast<uint64_t>(previous)).EndObject();
  return json.Text();
}

}  // namespace wininspect
