// The program's own versions of the C++ library's error functions: each
// misuse still throws, as a std::exception that says what went wrong.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "StandardLibraryErrors.h"

namespace {

struct Misuse {
  const char* name;
  std::function<void()> act;
  const char* message;
};

const Misuse kMisuses[] = {
    {"a vector longer than memory", [] { std::vector<int>().reserve(std::vector<int>().max_size() + 1); },
     "vector::reserve"},
    {"a vector made longer than memory", [] { std::vector<char> v(std::vector<char>().max_size() + 1); },
     "cannot create std::vector larger than max_size()"},
    {"an index past a string's end", [] { (void)std::wstring(L"abc").at(5); },
     "basic_string::at: __n (which is 5) >= this->size() (which is 3)"},
    {"an index past a vector's end", [] { (void)std::vector<int>(2).at(1234567); },
     "vector::_M_range_check: __n (which is 1234567) >= this->size() (which is 2)"},
    {"a string made from a null pointer",
     [] {
       const wchar_t* none = nullptr;
       (void)std::wstring(none);
     },
     "basic_string: construction from null is not valid"},
    {"a string longer than memory", [] { std::string().reserve(std::string().max_size() + 1); },
     "basic_string::_M_create"},
};

void PrintTo(const Misuse& misuse, std::ostream* out) { *out << misuse.name; }

class StandardLibraryErrors : public testing::TestWithParam<Misuse> {};

TEST_P(StandardLibraryErrors, ThrowTheLibrarysMessage) {
  SCOPED_TRACE(GetParam().name);
  try {
    GetParam().act();
    FAIL() << "nothing was thrown";
  } catch (const tabdock::StandardLibraryError& error) {
    EXPECT_STREQ(error.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(Misuses, StandardLibraryErrors, testing::ValuesIn(kMisuses));

TEST(StandardLibraryErrorsAllocation, SizesPastMemoryThrowTheAllocationErrors) {
  std::allocator<int> allocator;
  const std::size_t pastMaxSize = static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(int) + 1;
  EXPECT_THROW((void)allocator.allocate(pastMaxSize), std::bad_alloc);
  EXPECT_THROW((void)allocator.allocate(SIZE_MAX), std::bad_array_new_length);
}

}  // namespace
