// How the C++ library reports a misuse or an impossible size (a string or
// vector longer than memory, a null C string, an index out of range): it
// calls these functions, and the program's own versions here throw as the
// library's would, to the same handlers. The library's versions live in one
// object with every standard exception class, and those bring the old
// reference-counted string and random_device along: 87 KB of the 32-bit
// executable for errors that never happen in a working program. Defining
// the functions keeps that object out; if the library ever needs another of
// its functions, the link fails with a duplicate definition instead of
// growing silently.
//
// The errors that carry a message (length, argument, index and range
// errors) are thrown as a type of our own, derived from std::exception,
// with the library's message: nothing here catches std::length_error or
// std::out_of_range by name, and the default handler shows what() for any
// std::exception. The others throw the library's own types.

#include <cstdarg>
#include <cstddef>
#include <exception>
#include <new>
#include <typeinfo>

#include "StandardLibraryErrors.h"

namespace tabdock {

// The library's messages use %s, %zu and %% only (the printf of the C
// runtime that this program imports knows no %zu on older systems).
StandardLibraryError::StandardLibraryError(const char* format, std::va_list arguments) noexcept {
  std::size_t length = 0;
  const auto put = [&](char c) {
    if (length + 1 < sizeof what_) what_[length++] = c;
  };
  for (const char* p = format ? format : "C++ library error"; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      for (const char* text = va_arg(arguments, const char*); text && *text; ++text) put(*text);
      ++p;
    } else if (p[0] == '%' && p[1] == 'z' && p[2] == 'u') {
      char digits[24];
      int count = 0;
      for (std::size_t n = va_arg(arguments, std::size_t); count == 0 || n; n /= 10)
        digits[count++] = char('0' + n % 10);
      while (count) put(digits[--count]);
      p += 2;
    } else if (p[0] == '%' && p[1] == '%') {
      put('%');
      ++p;
    } else {
      put(*p);
    }
  }
  what_[length] = '\0';
}

const char* StandardLibraryError::what() const noexcept { return what_; }

namespace {

[[noreturn]] void Throw(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  StandardLibraryError error(format, arguments);
  va_end(arguments);
  throw error;
}

}  // namespace
}  // namespace tabdock

// Every function of the library's object, so that nothing ever needs it.
namespace std {

void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_exception() { throw bad_exception(); }
void __throw_bad_typeid() { throw bad_typeid(); }
void __throw_domain_error(const char* what) { tabdock::Throw("%s", what); }
void __throw_invalid_argument(const char* what) { tabdock::Throw("%s", what); }
void __throw_length_error(const char* what) { tabdock::Throw("%s", what); }
void __throw_logic_error(const char* what) { tabdock::Throw("%s", what); }
void __throw_out_of_range(const char* what) { tabdock::Throw("%s", what); }
void __throw_overflow_error(const char* what) { tabdock::Throw("%s", what); }
void __throw_range_error(const char* what) { tabdock::Throw("%s", what); }
void __throw_runtime_error(const char* what) { tabdock::Throw("%s", what); }
void __throw_underflow_error(const char* what) { tabdock::Throw("%s", what); }
void __throw_out_of_range_fmt(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  tabdock::StandardLibraryError error(format, arguments);
  va_end(arguments);
  throw error;
}

}  // namespace std
