#pragma once
// The exception the program's own versions of the C++ library's error
// functions throw (StandardLibraryErrors.cpp): a length, argument or index
// error of the library, with its message.

#include <cstdarg>
#include <exception>

namespace tabdock {

class StandardLibraryError : public std::exception {
 public:
  StandardLibraryError(const char* format, std::va_list arguments) noexcept;
  const char* what() const noexcept override;

 private:
  char what_[160]{};
};

}  // namespace tabdock
