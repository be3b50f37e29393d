/*
 * Builds exception texts in wide and UTF-8 form, and turns any caught exception into a message to
 * show.
 */
#include "Exceptions.h"

#include <new>

#include "Text.h"

namespace forms {

Exception::Exception(std::wstring message) : message_(std::move(message)), utf8_(WideToUtf8(message_)) {}

namespace {
std::wstring LayoutMessage(const std::wstring& layout, int line, const std::wstring& problem) {
  std::wstring text = L"Layout " + layout;
  if (line > 0) text += L", line " + NumberText(line);
  return text + L": " + problem;
}
}  // namespace

ELayoutError::ELayoutError(std::wstring layout, int line, std::wstring problem)
    : Exception(LayoutMessage(layout, line, problem)),
      layout_(std::move(layout)),
      line_(line),
      problem_(std::move(problem)) {}

// Rethrows to learn the type, so the pointer must not be null.
std::wstring ExceptionMessage(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::bad_alloc&) {
    return L"Out of memory";
  } catch (const std::exception& e) {
    // The conversion can itself throw, which must not escape from reporting another error.
    try {
      return Utf8ToWide(e.what());
    } catch (...) {
      return L"Unknown error";
    }
  } catch (...) {
    return L"Unknown error";
  }
}

}  // namespace forms
