// The tab row's words: which language a user gets, and what the string
// table gives in it, from this test program's own copy of the table.

#include <gtest/gtest.h>

#include <string>

#include "tabs/TabStrings.h"

namespace tabs_test {
namespace {

using tabs::LoadTabText;
using tabs::TabText;
using tabs::TabTextLanguage;

constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr LANGID kChinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);

constexpr TabText kTexts[] = {TabText::Pages,        TabText::ClosePage,  TabText::ScrollLeft,   TabText::ScrollRight,
                              TabText::ClosePageTip, TabText::CloseNamed, TabText::CloseNamedTip};
const wchar_t* const kEnglishWords[] = {
    L"Pages",    L"Close page",        L"Scroll tabs left", L"Scroll tabs right", L"Close page (Ctrl+F4)",
    L"Close %1", L"Close %1 (Ctrl+F4)"};
const wchar_t* const kChineseWords[] = {
    L"页面", L"关闭页面", L"向左滚动标签", L"向右滚动标签", L"关闭页面 (Ctrl+F4)", L"关闭“%1”", L"关闭“%1” (Ctrl+F4)"};

TEST(TabStrings, EachUserLanguageGetsTheRowsWordsInTheRightLanguage) {
  const struct {
    const char* user;
    LANGID language;
    const wchar_t* const* words;
  } cases[] = {
      {"en-US", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), kEnglishWords},
      {"en-GB", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK), kEnglishWords},
      {"zh-CN", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), kChineseWords},
      {"zh-SG", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SINGAPORE), kChineseWords},
      {"zh-Hans", MAKELANGID(LANG_CHINESE, SUBLANG_NEUTRAL), kChineseWords},
      // Traditional Chinese readers get English: the row has no words in their script.
      {"zh-TW", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL), kEnglishWords},
      {"zh-HK", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_HONGKONG), kEnglishWords},
      {"de-DE", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), kEnglishWords},
      {"ja-JP", MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), kEnglishWords},
      {"no language", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), kEnglishWords},
      {"unknown", 0x3FF, kEnglishWords},
  };
  const HMODULE self = GetModuleHandleW(nullptr);
  for (const auto& c : cases) {
    const LANGID language = TabTextLanguage(c.language);
    EXPECT_EQ(language, c.words == kChineseWords ? kChinese : kEnglish) << c.user;
    for (size_t i = 0; i < std::size(kTexts); ++i) {
      EXPECT_EQ(LoadTabText(self, language, kTexts[i]), c.words[i]) << c.user << ", word " << i;
    }
  }
}

// A language the table lacks gets English; a program without the table
// still says something, in English.
TEST(TabStrings, WordsMissingFromTheTableFallBackToEnglish) {
  const HMODULE self = GetModuleHandleW(nullptr);
  const HMODULE withoutTable = GetModuleHandleW(L"ntdll.dll");
  ASSERT_NE(withoutTable, nullptr);
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    EXPECT_EQ(LoadTabText(self, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), kTexts[i]), kEnglishWords[i]) << i;
    EXPECT_EQ(LoadTabText(withoutTable, kChinese, kTexts[i]), kEnglishWords[i]) << i;
    EXPECT_EQ(LoadTabText(withoutTable, kEnglish, kTexts[i]), kEnglishWords[i]) << i;
  }
}

// A close button's words take the page's caption in place of %1, whatever
// the caption holds.
TEST(TabStrings, ACaptionGoesIntoItsWordsAsItIs) {
  const struct {
    const wchar_t* format;
    const wchar_t* caption;
    const wchar_t* expected;
  } cases[] = {
      {L"Close %1", L"窗口二", L"Close 窗口二"},
      {L"关闭“%1” (Ctrl+F4)", L"窗口二", L"关闭“窗口二” (Ctrl+F4)"},
      {L"Close %1", L"", L"Close "},
      {L"Close %1", L"100%1 sure", L"Close 100%1 sure"},
      {L"Close page", L"窗口二", L"Close page"},
  };
  for (const auto& c : cases) EXPECT_EQ(tabs::FormatTabText(c.format, c.caption), c.expected) << c.caption;
}

}  // namespace
}  // namespace tabs_test
