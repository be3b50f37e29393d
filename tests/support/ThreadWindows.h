#pragma once
// Counting the windows a test leaves behind.

#include <cstddef>

namespace testing_support {

// Every window of the calling thread, top-level or child, found by enumeration.
size_t CountThreadWindows();

}  // namespace testing_support
