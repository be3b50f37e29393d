#pragma once
// Conversions between the UTF-16 text of the user interface and UTF-8, the
// encoding of layouts and of std::exception::what().

#include <string>
#include <string_view>

namespace forms {

// Strict conversion: throws forms::Exception on malformed UTF-8.
std::wstring Utf8ToWide(std::string_view utf8);
// Lossless for valid UTF-16; a lone surrogate becomes U+FFFD.
std::string WideToUtf8(std::wstring_view wide);

// A whole number in decimal. (std::to_wstring goes through the C library's
// printf machinery, which would more than double the size of a small program.)
std::wstring NumberText(long long value);

// ASCII case-insensitive comparison, for names in layouts (property, type and
// handler names are identifiers, so ASCII folding is all they need).
bool SameName(std::wstring_view a, std::wstring_view b);

struct NameLess {
  using is_transparent = void;
  bool operator()(std::wstring_view a, std::wstring_view b) const;
};

}  // namespace forms
