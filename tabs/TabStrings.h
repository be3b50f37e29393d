#pragma once
// The tab row's own words, in each language it speaks: the name screen
// readers hear for the row, and the names of its commands, which its
// buttons, tips and menus show (RowCommands.h). The row speaks the user's
// interface language, as the system's own controls do: simplified Chinese,
// or English.

#include <windows.h>

#include <string>

namespace tabs {

enum class TabText {
  Pages,  // the row itself
  // Closing the active page: named after it, %1 being its caption, or with
  // no page to close the plain words.
  CloseNamed,
  ClosePage,
  ScrollLeft,  // the arrows
  ScrollRight,
  // A tab's menu, each with its access key (&).
  MenuClose,
  MenuCloseOthers,
  MenuCloseRight,
  AllPages,  // the list of every page
};

// The language of the row's words for a user interface language: simplified
// Chinese for Chinese as written in mainland China and Singapore (and for
// simplified Chinese with no region), English for every other language.
LANGID TabTextLanguage(LANGID userInterfaceLanguage) noexcept;

// A word in one of the row's languages (English for any other).
const wchar_t* TabTextIn(LANGID language, TabText text) noexcept;
// The word in the user's interface language.
const wchar_t* TabTextFor(TabText text) noexcept;

// A word with %1 replaced by `argument` (once: the argument itself is never
// read for %1).
std::wstring FormatTabText(const std::wstring& format, const std::wstring& argument);

}  // namespace tabs
