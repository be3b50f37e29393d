// Adds one to the largest int. The checked build stops at an illegal
// instruction there. Built without the trap, the sum wraps and the program
// ends well, which its test (expected to fail) reports as a failure.

#include <climits>
#include <cstdio>

int wmain(int argc, wchar_t**) {
  // argc is 1 without arguments; the compiler cannot see the sum's value.
  const int largest = INT_MAX - 1 + argc;
  std::printf("%d + 1 = %d: the overflow was not trapped\n", largest, largest + argc);
  return 0;
}
