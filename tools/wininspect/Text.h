#pragma once
// Text as the inspector reads and writes it: UTF-8 on its input and output,
// UTF-16 in the system's calls, and numbers written as the tests write them.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace wininspect {

std::string ToUtf8(std::wstring_view wide);
std::wstring FromUtf8(std::string_view utf8);

// Without the spaces, tabs and line ends at either end.
std::string Trim(std::string_view text);

// A handle as the plain number it travels as.
unsigned long long HandleNumber(const void* handle);

// Decimal, or hexadecimal after "0x"; nothing else, and no sign.
std::optional<unsigned long long> ParseNumber(const std::string& text);

// An HRESULT as eight hexadecimal digits after "0x".
std::string HresultText(HRESULT result);

}  // namespace wininspect
