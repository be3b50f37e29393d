// How the C++ library reports a misuse or an impossible size, on the
// runtime every executable of the project links: the standard's own type,
// exactly (a handler that catches std::out_of_range by name must see it),
// with the library's whole message.

#include <gtest/gtest.h>

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Each row of the table holds a call that has to fail, the exception it should end in and the text
// expected with it. The parameterized suite turns every row into a test of its own, which runs the
// call and compares the dynamic type of what it catches, then the text where the row gives one.
// The rows share no state, so their order does not matter.
struct Misuse {
  const char* name;
  std::function<void()> act;
  // A std::type_info cannot be copied, so the row refers to it; the object typeid yields lasts
  // until the program ends.
  const std::type_info& type;
  std::string message;  // empty where the standard leaves the message to the library
};

// The two allocation rows differ in where the size breaks. With a 32-bit size_t, PTRDIFF_MAX / 4 +
// 1 is 536870912 ints, or 2147483648 bytes: the product still fits size_t but passes PTRDIFF_MAX.
// SIZE_MAX ints overflow the multiplication itself, which has the more derived type.
const Misuse kMisuses[] = {
    {"a vector longer than memory", [] { std::vector<int>().reserve(std::vector<int>().max_size() + 1); },
     typeid(std::length_error), "vector::reserve"},
    {"a vector made longer than memory", [] { std::vector<char> v(std::vector<char>().max_size() + 1); },
     typeid(std::length_error), "cannot create std::vector larger than max_size()"},
    {"a string longer than memory", [] { std::string().reserve(std::string().max_size() + 1); },
     typeid(std::length_error), "basic_string::_M_create"},
    {"an index past a string's end", [] { (void)std::wstring(L"abc").at(5); }, typeid(std::out_of_range),
     "basic_string::at: __n (which is 5) >= this->size() (which is 3)"},
    {"an index past a vector's end", [] { (void)std::vector<int>(2).at(1234567); }, typeid(std::out_of_range),
     "vector::_M_range_check: __n (which is 1234567) >= this->size() (which is 2)"},
    {"the largest index past a vector's end", [] { (void)std::vector<int>(2).at(SIZE_MAX); }, typeid(std::out_of_range),
     "vector::_M_range_check: __n (which is " + std::to_string(SIZE_MAX) + ") >= this->size() (which is 2)"},
    {"a number that is not one", [] { (void)std::stoi("tab"); }, typeid(std::invalid_argument), "stoi"},
    {"a number too large for its type", [] { (void)std::stoi("99999999999999999999"); }, typeid(std::out_of_range),
     "stoi"},
    {"a string made from a null pointer",
     [] {
       const wchar_t* none = nullptr;
       (void)std::wstring(none);
     },
     typeid(std::logic_error), "basic_string: construction from null is not valid"},
    {"bits that do not fit the number asked for", [] { (void)std::bitset<100>().set().to_ulong(); },
     typeid(std::overflow_error), "_Base_bitset::_M_do_to_ulong"},
    {"a bit string with a character that is no bit", [] { (void)std::bitset<8>("0120"); },
     typeid(std::invalid_argument), "bitset::_M_copy_from_ptr"},
    {"an empty function called", [] { std::function<void()>()(); }, typeid(std::bad_function_call), {}},
    {"an allocation past what can be addressed",
     [] { (void)std::allocator<int>().allocate(static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(int) + 1); },
     typeid(std::bad_alloc),
     {}},
    {"an allocation whose size overflows",
     [] { (void)std::allocator<int>().allocate(SIZE_MAX); },
     typeid(std::bad_array_new_length),
     {}},
};

// GoogleTest finds this by argument-dependent lookup and names the row in its output instead of
// dumping the object's bytes.
void PrintTo(const Misuse& misuse, std::ostream* out) { *out << misuse.name; }

class StandardLibraryErrors : public testing::TestWithParam<Misuse> {};

TEST_P(StandardLibraryErrors, ThrowTheStandardTypeWithTheLibrarysMessage) {
  const Misuse& misuse = GetParam();
  try {
    misuse.act();
    // FAIL returns from the test body, so a call that throws nothing never reaches the comparisons
    // below.
    FAIL() << "nothing was thrown";
  } catch (const std::exception& error) {
    // The exact type: a base (bad_alloc for bad_array_new_length, logic_error
    // for out_of_range) is not enough.
    EXPECT_EQ(typeid(error), misuse.type) << "thrown: " << typeid(error).name();
    if (!misuse.message.empty()) {
      // The std::string operand makes this compare characters; two char pointers would be compared
      // as addresses.
      EXPECT_EQ(error.what(), misuse.message);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Misuses, StandardLibraryErrors, testing::ValuesIn(kMisuses));

}  // namespace
