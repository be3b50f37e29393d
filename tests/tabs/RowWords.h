#pragma once
// The tab row's words, written out per language for the tests that read
// them.

#include <windows.h>

#include <string>
#include <vector>

namespace tabs_test {

// What the row says, written out for each language a run of these tests
// speaks: the names screen readers hear for the row and its buttons, and the
// buttons' tips. Every check of the row's words reads this one table.
struct RowWords {
  LANGID language;
  const wchar_t* row;
  // A close button is named after the page it closes: these words go before
  // and after the page's caption. With no page to close it says `closeNone`.
  const wchar_t* closeBefore;
  const wchar_t* closeAfter;
  const wchar_t* closeNone;
  const wchar_t* scrollLeft;  // the arrows' names, and their tips
  const wchar_t* scrollRight;
  // A tab's menu, as the menu shows its items (with their access keys).
  const wchar_t* menuClose;
  const wchar_t* menuCloseOthers;
  const wchar_t* menuCloseRight;
  // The button that lists every page: its name, and its tip.
  const wchar_t* allPages;
  const wchar_t* allPagesTip;

  std::wstring CloseName(int active, const std::vector<std::wstring>& captions) const {
    return active < 0 ? closeNone : closeBefore + captions[static_cast<size_t>(active)] + closeAfter;
  }
  // A close button's tip: its name, then its key.
  std::wstring CloseTip(int active, const std::vector<std::wstring>& captions) const {
    return CloseName(active, captions) + L" (Ctrl+F4)";
  }
};
inline const RowWords kRowWords[] = {
    {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Pages", L"Close ", L"", L"Close page", L"Scroll tabs left",
     L"Scroll tabs right", L"&Close", L"Close &other pages", L"Close pages to the &right", L"All pages",
     L"All pages (Ctrl+Shift+A)"},
    {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), L"页面", L"关闭“", L"”", L"关闭页面", L"向左滚动标签",
     L"向右滚动标签", L"关闭(&C)", L"关闭其他页面(&O)", L"关闭右侧的页面(&R)", L"所有页面", L"所有页面 (Ctrl+Shift+A)"},
};

// The words of a language the row speaks, or null.
inline const RowWords* WordsIn(LANGID language) {
  for (const RowWords& words : kRowWords) {
    if (words.language == language) return &words;
  }
  return nullptr;
}

// The words for the user interface language this run has (ctest sets it
// through the locale Wine starts in), or null for a language without them.
inline const RowWords* WordsOfThisRun() { return WordsIn(GetUserDefaultUILanguage()); }

}  // namespace tabs_test
