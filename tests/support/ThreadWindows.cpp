/*
 * Counts the calling thread's top-level windows and, because EnumChildWindows descends through
 * nested children by itself, their descendants too, in one counter passed through LPARAM.
 */
#include "ThreadWindows.h"

#include <windows.h>

namespace testing_support {

size_t CountThreadWindows() {
  size_t count = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM counter) {
        ++*reinterpret_cast<size_t*>(counter);
        EnumChildWindows(
            window, [](HWND, LPARAM c) { return ++*reinterpret_cast<size_t*>(c), TRUE; }, counter);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

}  // namespace testing_support
