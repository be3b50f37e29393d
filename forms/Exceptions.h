#pragma once
// The library's exceptions. Every failure is reported by throwing; the
// window procedure catches whatever a handler lets escape and passes it to
// the application's default handler, which shows the message.

#include <exception>
#include <string>

namespace forms {

class Exception : public std::exception {
 public:
  explicit Exception(std::wstring message);
  const std::wstring& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  std::wstring message_;
  std::string utf8_;
};

// An operation that the object's current state does not allow.
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

// A resource (a window layout) that the executable does not carry.
class EResNotFound : public Exception {
 public:
  using Exception::Exception;
};

// A layout that cannot be loaded. The message names the layout, the line and the problem.
class ELayoutError : public Exception {
 public:
  ELayoutError(std::wstring layout, int line, std::wstring problem);
  const std::wstring& Layout() const noexcept { return layout_; }
  int Line() const noexcept { return line_; }
  const std::wstring& Problem() const noexcept { return problem_; }

 private:
  std::wstring layout_;
  int line_;
  std::wstring problem_;
};

// The message of any exception, as the default handler shows it.
std::wstring ExceptionMessage(const std::exception_ptr& error);

}  // namespace forms
