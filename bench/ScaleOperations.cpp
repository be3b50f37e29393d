#include "ScaleOperations.h"

#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "Operations.h"

namespace bench {
namespace {

struct Names {
  const char* description;
  const char* key;
};
// In the order of ScaleOperation.
constexpr Names kNames[] = {{"add a page at the end", "add"},
                            {"add n pages, close them all", "churn"},
                            {"select the neighbour", "neighbour"},
                            {"select far (first, last)", "far"},
                            {"close the active (last)", "close-last"},
                            {"close the active (middle)", "close-middle"},
                            {"close a background page", "close-background"},
                            {"rename one page", "rename"},
                            {"resize by 40 px", "resize"},
                            {"mouse move over a tab", "move"},
                            {"hover across a tab border", "hover"},
                            {"paint the row", "paint"},
                            {"scroll by one tab", "scroll"},
                            {"Tab between fields", "tab"},
                            {"a character typed into a field", "type"},
                            {"screen reader, per call", "reader"}};

constexpr Names kCaptionNames[] = {
    {"alike captions", "alike"}, {"distinct captions", "distinct"}, {"long distinct captions", "long"}};

// Numbers the pages the benchmark makes, so that distinct captions stay
// distinct whichever operation made them.
int madeSoFar = 0;

// The pointer's resting place, out of every window's way.
POINT Corner() { return {GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1}; }

void MoveCursor(POINT to) {
  POINT now{};
  GetCursorPos(&now);
  if (now.x != to.x || now.y != to.y) SetCursorPos(to.x, to.y);
}

// Under Wine's virtual desktop, each move of the pointer grabs the X
// server's pointer for a moment, and the grab tells the desktop's process
// where the pointer was: its report of that comes a moment after the move
// and takes the pointer back. Nor does the pointer move at all while the X
// pointer is outside the desktop's window, where a new X server twice the
// desktop's size starts it. Confined to the screen less its top row (the
// whole screen would count as no confinement), the pointer is held inside
// the desktop and moves without a grab of its own. This needs one of the
// process's windows in front; on Windows it changes nothing.
void ConfinePointer() {
  static bool confined = false;
  if (confined) return;
  confined = true;
  const RECT screen{0, 1, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  ClipCursor(&screen);
}

void CloseLast(Side& side) {
  const int last = side.PageCount() - 1;
  if (side.ActivePage() == last) {
    side.CloseActive();
  } else {
    side.CloseBackgroundPage(last);
  }
}

// Whether a page holds a window (window one's page, which the key presses
// need) rather than being one of the empty pages that the benchmark adds.
bool HoldsWindow(Side& side, int index) {
  const HWND page = side.PageWindow(index);
  return page && GetWindow(page, GW_CHILD);
}

bool KeyPress(ScaleOperation operation) {
  return operation == ScaleOperation::TabKey || operation == ScaleOperation::TypeCharacter;
}

// The first window of a class among all those inside `root`.
HWND Inside(HWND root, const wchar_t* windowClass) {
  struct Search {
    const wchar_t* windowClass;
    HWND found;
  } search{windowClass, nullptr};
  EnumChildWindows(
      root,
      [](HWND window, LPARAM lParam) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(lParam);
        wchar_t name[32] = L"";
        GetClassNameW(window, name, 32);
        if (lstrcmpiW(name, s.windowClass) != 0) return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A key pressed and let go on the keyboard, as the window with the focus
// gets it: the side's own loop handles it, and translates the press into
// the character it types, as every program's loop does.
void PressKey(HWND focus, UINT key) {
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(focus, WM_KEYDOWN, key, scan | 1);
  PostMessageW(focus, WM_KEYUP, key, scan | 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
}

// Text for the error output, which takes UTF-8.
std::string Utf8(const std::wstring& text) {
  std::string bytes(text.size() * 3, '\0');
  bytes.resize(
      static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                              static_cast<int>(bytes.size()), nullptr, nullptr)));
  return bytes;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

// `pages` pages with `active` the active one.
void Settle(Side& side, const ScaleCase& scale, int pages, int active) {
  while (side.PageCount() > pages) CloseLast(side);
  while (side.PageCount() < pages) side.AddPage(CaptionOf(scale.captions, ++madeSoFar));
  if (side.ActivePage() != active) side.SelectPage(active);
  side.Pump();
}

namespace {

POINT OnScreen(Side& side, POINT point) {
  ClientToScreen(side.TabRow(), &point);
  return point;
}

POINT Centre(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

std::shared_ptr<IAccessible> ReaderOf(HWND row) {
  IAccessible* object = nullptr;
  // The interface's id as the row's own code names it: asked by the
  // import library's IID_IAccessible, the row's answer would not unmarshal
  // here (E_NOINTERFACE).
  const HRESULT result = AccessibleObjectFromWindow(row, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                    reinterpret_cast<void**>(&object));
  if (result != S_OK || !object) {
    wchar_t name[64] = L"";
    GetClassNameW(row, name, 64);
    Abort("the row has no screen-reader object (error %08lx, class %ls, answer %lld)", result, name,
          static_cast<long long>(SendMessageW(row, WM_GETOBJECT, 0xffffffff, static_cast<LPARAM>(OBJID_CLIENT))));
  }
  return {object, [](IAccessible* o) { o->Release(); }};
}

VARIANT Child(long id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

// What a screen reader asks of each tab: its name, its state and its place.
// Returns the number of calls answered.
int ReadEveryTab(IAccessible& reader, int tabs) {
  int answered = 0;
  for (long id = 1; id <= tabs; ++id) {
    const VARIANT child = Child(id);
    BSTR name = nullptr;
    if (reader.get_accName(child, &name) != S_OK || !name) Abort("tab %ld has no name", id);
    SysFreeString(name);
    VARIANT state;
    VariantInit(&state);
    if (reader.get_accState(child, &state) != S_OK) Abort("tab %ld has no state", id);
    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;
    if (reader.accLocation(&left, &top, &width, &height, child) != S_OK) Abort("tab %ld has no place", id);
    answered += 3;
  }
  return answered;
}

// A colour that the row never paints, put where the row is to paint so that
// the paint shows: what the screen then holds there, as the display rounds it.
COLORREF Unpaint(HWND row, const RECT& area) {
  const HDC dc = GetDC(row);
  const HBRUSH brush = CreateSolidBrush(RGB(0xfe, 0x01, 0xfe));
  FillRect(dc, &area, brush);
  DeleteObject(brush);
  const COLORREF shown = GetPixel(dc, area.left, area.top);
  ReleaseDC(row, dc);
  return shown;
}

}  // namespace

const char* Describe(ScaleOperation operation) { return kNames[static_cast<int>(operation)].description; }
const char* KeyOf(ScaleOperation operation) { return kNames[static_cast<int>(operation)].key; }
bool BothSides(ScaleOperation operation) { return operation != ScaleOperation::ReadAll; }
bool WholeRow(ScaleOperation operation) {
  return operation == ScaleOperation::AddAndCloseAll || operation == ScaleOperation::ReadAll;
}
const char* Describe(Captions captions) { return kCaptionNames[static_cast<int>(captions)].description; }
const char* KeyOf(Captions captions) { return kCaptionNames[static_cast<int>(captions)].key; }

std::wstring CaptionOf(Captions captions, int serial) {
  switch (captions) {
    case Captions::Alike: return L"页面";
    case Captions::Distinct: return L"页面 " + std::to_wstring(serial);
    case Captions::Long: return L"一个相当长的页面标题，看长标题的代价 " + std::to_wstring(serial);
  }
  return {};
}

int ReaderCalls(const ScaleCase& scale) { return 3 * scale.pages; }

void Prepare(Side& side, ScaleOperation operation, const ScaleCase& scale, ScaleState& state) {
  const int n = scale.pages;
  const int middle = n / 2;
  const int active = side.ActivePage();
  const bool mouse = operation == ScaleOperation::MouseMove || operation == ScaleOperation::HoverAcross;
  ConfinePointer();
  if (!mouse) MoveCursor(Corner());
  // Window one's page, which the key presses need, is the last of the n
  // pages while they run; every other operation starts from empty pages.
  const int last = side.PageCount() - 1;
  const bool windowLast = last > 0 && HoldsWindow(side, last);
  const bool keysReady = windowLast && last == n - 1;
  if (windowLast && !(KeyPress(operation) && keysReady)) {
    CloseLast(side);
    // Closing the page leaves the focus on the row of tabs, where the other
    // operations never found it (a page change then also gives the row the
    // focus it has, one round trip more): it goes back to the main window's
    // first control, where the program's start put it.
    SetFocus(GetNextDlgTabItem(side.MainWindow(), nullptr, FALSE));
  }
  switch (operation) {
    case ScaleOperation::TabKey:
    case ScaleOperation::TypeCharacter:
      if (!keysReady) {
        Settle(side, scale, n - 1, middle);
        side.Show(0);
      } else if (active != last) {
        side.SelectPage(last);
      }
      break;
    case ScaleOperation::SelectNeighbour:
      Settle(side, scale, n, active == middle || active == middle + 1 ? active : middle);
      break;
    case ScaleOperation::SelectFar: Settle(side, scale, n, active == 0 || active == n - 1 ? active : 0); break;
    case ScaleOperation::CloseActiveLast: Settle(side, scale, n, n - 1); break;
    default: Settle(side, scale, n, middle); break;
  }
  const HWND row = side.TabRow();
  switch (operation) {
    case ScaleOperation::Resize: {
      RECT frame;
      GetWindowRect(side.MainWindow(), &frame);
      state.window = {frame.right - frame.left, frame.bottom - frame.top};
      GetWindowRect(row, &frame);
      state.rowWidth = frame.right - frame.left;
      break;
    }
    case ScaleOperation::MouseMove: {
      const POINT centre = Centre(side.TabRect(middle));
      state.screen[0] = OnScreen(side, centre);
      state.screen[1] = OnScreen(side, {centre.x + 2, centre.y});
      state.tabAt[0] = state.tabAt[1] = middle;
      break;
    }
    case ScaleOperation::HoverAcross:
      state.screen[0] = OnScreen(side, Centre(side.TabRect(middle - 1)));
      state.screen[1] = OnScreen(side, Centre(side.TabRect(middle)));
      state.tabAt[0] = middle - 1;
      state.tabAt[1] = middle;
      break;
    case ScaleOperation::PaintRow:
      // The tabs' row only: the peer's tab control also holds the pages.
      GetClientRect(row, &state.row);
      state.row.bottom = side.TabRect(middle).bottom;
      break;
    case ScaleOperation::ScrollByOne:
      state.firstVisible = side.FirstVisibleTab();
      state.lastFirstVisible = side.LastFirstVisibleTab();
      break;
    case ScaleOperation::TabKey:
    case ScaleOperation::TypeCharacter: {
      const HWND page = side.PageWindow(side.ActivePage());
      state.field = Inside(page, L"Edit");
      state.button = Inside(page, L"Button");
      if (!state.field || !state.button) Abort("%s: window one's page has no field and button", side.Name());
      // Each press starts in the field, with the caret after its text.
      if (GetFocus() != state.field) SetFocus(state.field);
      state.text = TextOf(state.field);
      const auto end = static_cast<LPARAM>(state.text.size());
      SendMessageW(state.field, EM_SETSEL, static_cast<WPARAM>(end), end);
      break;
    }
    case ScaleOperation::ReadAll:
      if (!state.reader) state.reader = ReaderOf(row);
      break;
    default: break;
  }
  // The pointer starts where the last run left it, so that each run moves
  // it from one point to the other.
  if (mouse) MoveCursor(state.screen[state.runs % 2 == 0 ? 1 : 0]);
  side.Pump();
  // The row is covered only once everything waiting has been painted.
  if (operation == ScaleOperation::PaintRow) state.unpainted = Unpaint(row, state.row);
}

ScaleOutcome Run(Side& side, ScaleOperation operation, const ScaleCase& scale, ScaleState& state) {
  const int n = scale.pages;
  const int active = side.ActivePage();
  const bool odd = state.runs++ % 2 != 0;
  switch (operation) {
    case ScaleOperation::AddAtEnd:
      side.AddPage(CaptionOf(scale.captions, ++madeSoFar));
      side.SelectPage(n);
      return {n + 1, n};
    case ScaleOperation::AddAndCloseAll:
      // Each page is brought forward as it comes, as opening a window does;
      // then the active page closes until the row is as it was.
      for (int i = 0; i < n; ++i) {
        side.AddPage(CaptionOf(scale.captions, ++madeSoFar));
        side.SelectPage(n + i);
      }
      for (int i = 0; i < n; ++i) side.CloseActive();
      return {n, n - 1};
    case ScaleOperation::SelectNeighbour: {
      const int next = active == n / 2 ? n / 2 + 1 : n / 2;
      side.SelectPage(next);
      return {n, next};
    }
    case ScaleOperation::SelectFar: {
      const int next = active == 0 ? n - 1 : 0;
      side.SelectPage(next);
      return {n, next};
    }
    case ScaleOperation::CloseActiveLast:
    case ScaleOperation::CloseActiveMiddle: side.CloseActive(); return {n - 1, active - 1};
    case ScaleOperation::CloseBackground: side.CloseBackgroundPage(active + 1); return {n - 1, active};
    case ScaleOperation::Rename: {
      std::wstring caption = CaptionOf(scale.captions, active) + (odd ? L"" : L"+");
      side.RenamePage(active, caption);
      return {.pages = n, .active = active, .text = std::move(caption)};
    }
    case ScaleOperation::Resize: {
      const int by = odd ? -40 : 40;
      SetWindowPos(side.MainWindow(), nullptr, 0, 0, state.window.cx + by, state.window.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return {.pages = n,
              .active = active,
              .window = {state.window.cx + by, state.window.cy},
              .rowWidth = state.rowWidth + by};
    }
    case ScaleOperation::MouseMove:
    case ScaleOperation::HoverAcross: {
      // A real move of the pointer: the window under it is found, asked for
      // its cursor and told of the move, as the user's hand would do it.
      const POINT to = state.screen[odd ? 1 : 0];
      SetCursorPos(to.x, to.y);
      return {.pages = n, .active = active, .pointer = to, .tab = state.tabAt[odd ? 1 : 0]};
    }
    case ScaleOperation::PaintRow:
      InvalidateRect(side.TabRow(), &state.row, FALSE);
      UpdateWindow(side.TabRow());
      return {n, active};
    case ScaleOperation::ScrollByOne: {
      // Forward and back by turns, as far as the row goes: one whose tabs
      // all fit does not move.
      const bool forward = !odd;
      side.ScrollRowByOne(forward);
      const int first = std::clamp(state.firstVisible + (forward ? 1 : -1), 0, state.lastFirstVisible);
      return {.pages = n, .active = active, .firstVisible = first};
    }
    case ScaleOperation::TabKey:
      PressKey(state.field, VK_TAB);
      return {.pages = n, .active = active, .focus = state.button};
    case ScaleOperation::TypeCharacter:
      PressKey(state.field, 'A');
      return {.pages = n, .active = active, .text = state.text + L"a"};
    case ScaleOperation::ReadAll:
      state.answered = ReadEveryTab(*state.reader, n);
      return {.pages = n, .active = active, .answered = ReaderCalls(scale)};
  }
  return {};
}

void Check(Side& side, ScaleOperation operation, const ScaleCase& scale, const ScaleState& state,
           const ScaleOutcome& expected) {
  const int pages = side.PageCount();
  const int active = side.ActivePage();
  if (pages != expected.pages || active != expected.active) {
    Abort("%s, %d pages of %s: \"%s\" left %d pages with page %d active instead of %d pages with page %d active",
          side.Name(), scale.pages, Describe(scale.captions), Describe(operation), pages, active, expected.pages,
          expected.active);
  }
  const HWND page = side.PageWindow(active);
  if (!page || !IsWindowVisible(page)) {
    Abort("%s, %d pages: after \"%s\" the active page is not on show", side.Name(), scale.pages, Describe(operation));
  }
  // What the operation is there to change, as the side shows it now.
  char wrong[256] = "";
  switch (operation) {
    case ScaleOperation::Rename: {
      const std::wstring caption = side.TabCaption(active);
      if (caption != expected.text) {
        std::snprintf(wrong, sizeof wrong, "the tab's caption is \"%s\", not \"%s\"", Utf8(caption).c_str(),
                      Utf8(expected.text).c_str());
      }
      break;
    }
    case ScaleOperation::Resize: {
      RECT frame;
      GetWindowRect(side.MainWindow(), &frame);
      RECT row;
      GetWindowRect(side.TabRow(), &row);
      const SIZE window{frame.right - frame.left, frame.bottom - frame.top};
      if (window.cx != expected.window.cx || window.cy != expected.window.cy ||
          row.right - row.left != expected.rowWidth) {
        std::snprintf(wrong, sizeof wrong, "the window is %ldx%ld with its row %ld wide, not %ldx%ld with %d",
                      window.cx, window.cy, row.right - row.left, expected.window.cx, expected.window.cy,
                      expected.rowWidth);
      }
      break;
    }
    case ScaleOperation::MouseMove:
    case ScaleOperation::HoverAcross: {
      POINT pointer{};
      GetCursorPos(&pointer);
      const int tab = side.TabUnderPointer();
      if (pointer.x != expected.pointer.x || pointer.y != expected.pointer.y || tab != expected.tab) {
        std::snprintf(wrong, sizeof wrong, "the pointer is at %ld,%ld over tab %d, not at %ld,%ld over tab %d",
                      pointer.x, pointer.y, tab, expected.pointer.x, expected.pointer.y, expected.tab);
      }
      break;
    }
    case ScaleOperation::PaintRow: {
      // The active tab, which the row shows, painted over what covered it.
      const RECT tab = side.TabRect(active);
      const HDC dc = GetDC(side.TabRow());
      const int y = (tab.top + tab.bottom) / 2;
      for (const int x : {tab.left + 2, (tab.left + tab.right) / 2, tab.right - 3}) {
        if (GetPixel(dc, x, y) == state.unpainted) {
          std::snprintf(wrong, sizeof wrong, "the active tab is not painted at %d,%d", x, y);
        }
      }
      ReleaseDC(side.TabRow(), dc);
      break;
    }
    case ScaleOperation::ScrollByOne: {
      const int first = side.FirstVisibleTab();
      if (first != expected.firstVisible) {
        std::snprintf(wrong, sizeof wrong, "the first tab shown is %d, not %d", first, expected.firstVisible);
      }
      break;
    }
    case ScaleOperation::TabKey: {
      const HWND focus = GetFocus();
      if (focus != expected.focus) {
        wchar_t name[32] = L"";
        if (focus) GetClassNameW(focus, name, 32);
        std::snprintf(wrong, sizeof wrong, "the focus is on %p (%ls), not on the button after the field",
                      static_cast<void*>(focus), name);
      }
      break;
    }
    case ScaleOperation::TypeCharacter: {
      const std::wstring text = TextOf(state.field);
      if (text != expected.text) {
        std::snprintf(wrong, sizeof wrong, "the field holds \"%s\", not \"%s\"", Utf8(text).c_str(),
                      Utf8(expected.text).c_str());
      }
      break;
    }
    case ScaleOperation::ReadAll:
      if (state.answered != expected.answered) {
        std::snprintf(wrong, sizeof wrong, "%d screen-reader calls were answered, not %d", state.answered,
                      expected.answered);
      }
      break;
    default: break;
  }
  if (wrong[0]) {
    Abort("%s, %d pages of %s: after \"%s\" %s", side.Name(), scale.pages, Describe(scale.captions),
          Describe(operation), wrong);
  }
}

}  // namespace bench
