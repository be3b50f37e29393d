// Conversions between the inspector's UTF-8 lines and the system's UTF-16,
// and the number formats of its commands and answers. Numbers are read
// strictly: a command with a mistyped handle is answered with an error, not
// with the window that a lenient reading would happen to find.
//
// The form library has conversions of its own, but the inspector does not
// link with the library it is there to watch from outside: a fault in that
// library must not be able to change what the tests see.

#include "Text.h"

#include <cstdint>

namespace wininspect {

std::string ToUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::wstring FromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::string Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

unsigned long long HandleNumber(const void* handle) {
  return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(handle));
}

std::optional<unsigned long long> ParseNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* p = text.c_str();
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    p += 2;
  }
  if (*p == '\0') return std::nullopt;
  unsigned long long value = 0;
  for (; *p; ++p) {
    int digit = 0;
    if (*p >= '0' && *p <= '9') {
      digit = *p - '0';
    } else if (base == 16 && *p >= 'a' && *p <= 'f') {
      digit = *p - 'a' + 10;
    } else if (base == 16 && *p >= 'A' && *p <= 'F') {
      digit = *p - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
  }
  return value;
}

std::string HresultText(HRESULT result) {
  static const char kHex[] = "0123456789abcdef";
  const auto bits = static_cast<unsigned long>(result);
  std::string text = "0x";
  for (int i = 0; i < 8; ++i) text += kHex[(bits >> (28 - 4 * i)) & 15];
  return text;
}

}  // namespace wininspect
