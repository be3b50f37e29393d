// The tab row's languages: which one a user gets, and a caption put into
// the words that name a page. (What the row says in each language is read
// where it is said: the names screen readers hear, the tips and the menus.)

#include <gtest/gtest.h>

#include <string>

#include "RowWords.h"
#include "tabs/TabStrings.h"

namespace tabs_test {
namespace {

using tabs::TabTextLanguage;

constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr LANGID kChinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);

TEST(TabStrings, EachUserLanguageGetsTheRowsWordsInTheRightLanguage) {
  const struct {
    const char* user;
    LANGID language;
    LANGID words;
  } cases[] = {
      {"en-US", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), kEnglish},
      {"en-GB", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK), kEnglish},
      {"zh-CN", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), kChinese},
      {"zh-SG", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SINGAPORE), kChinese},
      {"zh-Hans", MAKELANGID(LANG_CHINESE, SUBLANG_NEUTRAL), kChinese},
      // Traditional Chinese readers get English: the row has no words in their script.
      {"zh-TW", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL), kEnglish},
      {"zh-HK", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_HONGKONG), kEnglish},
      {"de-DE", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), kEnglish},
      {"ja-JP", MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), kEnglish},
      {"no language", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), kEnglish},
      {"unknown", 0x3FF, kEnglish},
  };
  for (const auto& c : cases) {
    const LANGID language = TabTextLanguage(c.language);
    EXPECT_EQ(language, c.words) << c.user;
    EXPECT_EQ(std::wstring(tabs::WordsIn(language, tabs::kRowName)), WordsIn(c.words)->row) << c.user;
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
      {L"关闭“%1”", L"窗口二", L"关闭“窗口二”"},
      {L"Close %1", L"", L"Close "},
      {L"Close %1", L"100%1 sure", L"Close 100%1 sure"},
      {L"Close page", L"窗口二", L"Close page"},
  };
  for (const auto& c : cases) EXPECT_EQ(tabs::FormatTabText(c.format, c.caption), c.expected) << c.caption;
}

}  // namespace
}  // namespace tabs_test
