#include "ScaleOperations.h"

#include <oleacc.h>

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

}  // namespace

// `pages` pages with `active` the active one.
void Settle(Side& side, const ScaleCase& scale, int pages, int active) {
  while (side.PageCount() > pages) {
    const int last = side.PageCount() - 1;
    if (side.ActivePage() == last) {
      side.CloseActive();
    } else {
      side.CloseBackgroundPage(last);
    }
  }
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
void ReadEveryTab(IAccessible& reader, int tabs) {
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
  }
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
  switch (operation) {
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
      break;
    }
    case ScaleOperation::MouseMove: {
      const POINT centre = Centre(side.TabRect(middle));
      state.screen[0] = OnScreen(side, centre);
      state.screen[1] = OnScreen(side, {centre.x + 2, centre.y});
      break;
    }
    case ScaleOperation::HoverAcross:
      state.screen[0] = OnScreen(side, Centre(side.TabRect(middle - 1)));
      state.screen[1] = OnScreen(side, Centre(side.TabRect(middle)));
      break;
    case ScaleOperation::PaintRow:
      // The tabs' row only: the peer's tab control also holds the pages.
      GetClientRect(row, &state.row);
      state.row.bottom = side.TabRect(middle).bottom;
      break;
    case ScaleOperation::ReadAll:
      if (!state.reader) state.reader = ReaderOf(row);
      break;
    default: break;
  }
  // The pointer starts where the last run left it, so that each run moves
  // it from one point to the other.
  if (mouse) MoveCursor(state.screen[state.runs % 2 == 0 ? 1 : 0]);
  side.Pump();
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
    case ScaleOperation::Rename:
      side.RenamePage(active, CaptionOf(scale.captions, active) + (odd ? L"" : L"+"));
      return {n, active};
    case ScaleOperation::Resize:
      SetWindowPos(side.MainWindow(), nullptr, 0, 0, state.window.cx + (odd ? -40 : 40), state.window.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return {n, active};
    case ScaleOperation::MouseMove:
    case ScaleOperation::HoverAcross: {
      // A real move of the pointer: the window under it is found, asked for
      // its cursor and told of the move, as the user's hand would do it.
      const POINT to = state.screen[odd ? 1 : 0];
      SetCursorPos(to.x, to.y);
      return {n, active};
    }
    case ScaleOperation::PaintRow:
      InvalidateRect(side.TabRow(), &state.row, FALSE);
      UpdateWindow(side.TabRow());
      return {n, active};
    case ScaleOperation::ScrollByOne: side.ScrollRowByOne(!odd); return {n, active};
    case ScaleOperation::ReadAll: ReadEveryTab(*state.reader, n); return {n, active};
  }
  return {};
}

void Check(Side& side, ScaleOperation operation, const ScaleCase& scale, ScaleOutcome expected) {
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
}

}  // namespace bench
