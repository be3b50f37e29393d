#include "TabStrings.h"

namespace tabs {
namespace {

constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr LANGID kSimplifiedChinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);

struct Words {
  TabText text;
  const wchar_t* english;
  const wchar_t* chinese;
};

// Every word of the row, in the order of TabText. A translation is added
// here, beside the English it translates.
constexpr Words kWords[] = {
    {TabText::Pages, L"Pages", L"页面"},
    {TabText::CloseNamed, L"Close %1", L"关闭“%1”"},
    {TabText::ClosePage, L"Close page", L"关闭页面"},
    {TabText::ScrollLeft, L"Scroll tabs left", L"向左滚动标签"},
    {TabText::ScrollRight, L"Scroll tabs right", L"向右滚动标签"},
    {TabText::MenuClose, L"&Close", L"关闭(&C)"},
    {TabText::MenuCloseOthers, L"Close &other pages", L"关闭其他页面(&O)"},
    {TabText::MenuCloseRight, L"Close pages to the &right", L"关闭右侧的页面(&R)"},
    {TabText::AllPages, L"All pages", L"所有页面"},
};

constexpr bool InOrder() {
  for (size_t i = 0; i < std::size(kWords); ++i) {
    if (static_cast<size_t>(kWords[i].text) != i) return false;
  }
  return true;
}
static_assert(InOrder(), "kWords is indexed by TabText");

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

const wchar_t* TabTextIn(LANGID language, TabText text) noexcept {
  const Words& words = kWords[static_cast<size_t>(text)];
  return language == kSimplifiedChinese ? words.chinese : words.english;
}

const wchar_t* TabTextFor(TabText text) noexcept {
  // The user's interface language does not change while a program runs.
  static const LANGID language = TabTextLanguage(GetUserDefaultUILanguage());
  return TabTextIn(language, text);
}

std::wstring FormatTabText(const std::wstring& format, const std::wstring& argument) {
  std::wstring text = format;
  if (const size_t at = text.find(L"%1"); at != std::wstring::npos) text.replace(at, 2, argument);
  return text;
}

}  // namespace tabs
