#include "TabStrings.h"

namespace tabs {
namespace {

constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr LANGID kSimplifiedChinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);

}  // namespace

LANGID TabTextLanguage(LANGID userInterfaceLanguage) noexcept {
  if (PRIMARYLANGID(userInterfaceLanguage) != LANG_CHINESE) return kEnglish;
  switch (SUBLANGID(userInterfaceLanguage)) {
    case SUBLANG_NEUTRAL:  // simplified Chinese with no region (zh-Hans)
    case SUBLANG_CHINESE_SIMPLIFIED:
    case SUBLANG_CHINESE_SINGAPORE: return kSimplifiedChinese;
    default:
      // Traditional Chinese (Taiwan, Hong Kong, Macao) is another way of
      // writing: the row has no words in it, and English serves its readers
      // better than a script they do not use.
      return kEnglish;
  }
}

const wchar_t* WordsIn(LANGID language, const Words& words) noexcept {
  const wchar_t* text = language == kSimplifiedChinese ? words.chinese : words.english;
  return text ? text : L"";
}

const wchar_t* InUserLanguage(const Words& words) noexcept {
  // The user's interface language does not change while a program runs.
  static const LANGID language = TabTextLanguage(GetUserDefaultUILanguage());
  return WordsIn(language, words);
}

std::wstring FormatTabText(const std::wstring& format, const std::wstring& argument) {
  std::wstring text = format;
  if (const size_t at = text.find(L"%1"); at != std::wstring::npos) text.replace(at, 2, argument);
  return text;
}

}  // namespace tabs
