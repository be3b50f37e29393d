#pragma once
// Points and rectangles as the tests name them. Kept apart from the message
// helpers so that tests of pure geometry need no windows to include it.

#include <windows.h>

namespace testing_support {

// The point halfway across and halfway down a rectangle: where a test aims
// when any point inside would do.
inline POINT Centre(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

}  // namespace testing_support
