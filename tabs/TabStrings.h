#pragma once
// The tab row's languages: the row speaks the user's interface language, as
// the system's own controls do: simplified Chinese, or English. Its words
// stand beside what they name: the row's own name here, each command's in
// its record (RowCommands.h).

#include <windows.h>

#include <string>

namespace tabs {

// A text in each of the row's languages.
struct Words {
  const wchar_t* english = nullptr;
  const wchar_t* chinese = nullptr;
};

// What screen readers call the row itself.
inline constexpr Words kRowName{L"Pages", L"页面"};

// The language of the row's words for a user interface language: simplified
// Chinese for Chinese as written in mainland China and Singapore (and for
// simplified Chinese with no region), English for every other language.
LANGID TabTextLanguage(LANGID userInterfaceLanguage) noexcept;

// The words in one of the row's languages (English for any other).
const wchar_t* WordsIn(LANGID language, const Words& words) noexcept;
// The words in the user's interface language.
const wchar_t* InUserLanguage(const Words& words) noexcept;

// A text with %1 replaced by `argument` (once: the argument itself is never
// read for %1).
std::wstring FormatTabText(const std::wstring& format, const std::wstring& argument);

}  // namespace tabs
