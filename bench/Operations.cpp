/*
 * Runs one operation at a time on a side and checks that it was really done. Prepare brings the
 * side to its starting pages, Run performs the operation and returns the outcome to expect, and
 * Check compares that with what the side shows. Page counts include the navigation page at index
 * 0, so windows one and two, opened in turn, are pages 1 and 2.
 */
#include "Operations.h"

#include <cstdarg>
#include <cstdio>

namespace bench {

namespace {

struct Names {
  const char* description;
  const char* key;
};
// In the order of Operation.
constexpr Names kNames[] = {
    {"open a page", "open"}, {"bring an open page forward", "forward"}, {"close a page", "close"}};

}  // namespace

const char* Describe(Operation operation) { return kNames[static_cast<int>(operation)].description; }

const char* KeyOf(Operation operation) { return kNames[static_cast<int>(operation)].key; }

void Prepare(Side& side, Operation operation) {
  switch (operation) {
    case Operation::Open:
      if (side.PageCount() != 1) side.CloseAll();
      break;
    case Operation::Forward:
      // Only the count is tested, so a side left with three pages by the last run is kept, and the
      // setup costs nothing between runs.
      if (side.PageCount() != 3) {
        side.CloseAll();
        side.Show(0);
        side.Show(1);
      }
      break;
    case Operation::Close:
      if (side.PageCount() != 2) {
        side.CloseAll();
        side.Show(0);
      }
      break;
  }
  side.Pump();
}

Outcome Run(Side& side, Operation operation) {
  switch (operation) {
    case Operation::Open: side.Show(0); return {2, 1};
    case Operation::Forward: {
      // Always the page that is not active: window one's page is 1, two's is 2.
      const int kind = side.ActivePage() == 1 ? 1 : 0;
      // With page 2 active, kind is 0 and page 1 is expected; the next run finds page 1 active, so
      // kind is 1 and page 2 is expected.
      side.Show(kind);
      return {3, 1 + kind};
    }
    case Operation::Close: side.CloseActive(); return {1, 0};
  }
  return {};
}

void Check(Side& side, Operation operation, Outcome expected) {
  const int pages = side.PageCount();
  const int active = side.ActivePage();
  if (pages != expected.pages || active != expected.active) {
    Abort("%s: \"%s\" left %d pages with page %d active instead of %d pages with page %d active", side.Name(),
          Describe(operation), pages, active, expected.pages, expected.active);
  }
  const HWND page = side.PageWindow(active);
  if (!page || !IsWindowVisible(page))
    Abort("%s: after \"%s\" the active page is not on show", side.Name(), Describe(operation));
  // The focus goes into an opened page, and to the tab row when a page closes.
  const HWND focus = GetFocus();
  const HWND within = operation == Operation::Close ? side.MainWindow() : page;
  // IsChild takes in deeper descendants but not the window itself, so focus on the bare page fails
  // the check.
  if (!focus || !IsChild(within, focus)) {
    wchar_t name[64] = L"";
    if (focus) GetClassNameW(focus, name, 64);
    Abort("%s: after \"%s\" the focus is not in the %s but on %p (%ls)", side.Name(), Describe(operation),
          operation == Operation::Close ? "main window" : "active page", static_cast<void*>(focus), name);
  }
}

void Abort(const char* format, ...) {
  // Flushed first, so that output printed so far comes before the message.
  std::fflush(stdout);
  std::fputs("bench: ", stderr);
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  std::fputs("\n", stderr);
  std::fflush(stderr);
  ExitProcess(2);
}

}  // namespace bench
