// Reads one element past the end of a vector. The checked build stops here:
// the C++ library checks the index and aborts with its file and line. Built
// without the checks, the read goes unnoticed and the program ends well,
// which its test (expected to fail) reports as a failure.

#include <cstdio>
#include <vector>

int wmain(int argc, wchar_t**) {
  const std::vector<int> values{1, 2, 3};
  // The index comes from the command line's length, so the compiler cannot
  // see it: with no arguments it is 3, one past the end.
  const auto index = static_cast<std::size_t>(argc) + 2;
  std::printf("values[%zu] = %d: the index was not checked\n", index, values[index]);
  return 0;
}
