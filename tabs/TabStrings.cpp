#include "TabStrings.h"

#include <array>
#include <optional>

#include "forms/ProcessWide.h"

// The image this code is linked into: the executable, whose resources carry
// the string table.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace tabs {
namespace {

constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr LANGID kSimplifiedChinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
// The words are numbered one after another from the first.
constexpr UINT kFirst = IDS_TABS_PAGES;
constexpr UINT kCount = IDS_TABS_ALL_PAGES_TIP - kFirst + 1;

// What the row says when the table is missing: the same as its English.
const wchar_t* BuiltInEnglish(TabText text) noexcept {
  switch (text) {
    case TabText::Pages: return L"Pages";
    case TabText::ClosePage: return L"Close page";
    case TabText::ScrollLeft: return L"Scroll tabs left";
    case TabText::ScrollRight: return L"Scroll tabs right";
    case TabText::ClosePageTip: return L"Close page (Ctrl+F4)";
    case TabText::CloseNamed: return L"Close %1";
    case TabText::CloseNamedTip: return L"Close %1 (Ctrl+F4)";
    case TabText::TypeTab: return L"tab";
    case TabText::TypeTabItem: return L"tab item";
    case TabText::TypeButton: return L"button";
    case TabText::MenuClose: return L"&Close";
    case TabText::MenuCloseOthers: return L"Close &other pages";
    case TabText::MenuCloseRight: return L"Close pages to the &right";
    case TabText::AllPages: return L"All pages";
    case TabText::AllPagesTip: return L"All pages (Ctrl+Shift+A)";
  }
  return L"";
}

// A string from the table in exactly this language. Strings are stored
// sixteen to a block, each counted by its length; an empty one is missing.
// LoadStringW is no help: it always uses the thread's language.
std::optional<std::wstring> FindText(HMODULE module, LANGID language, UINT id) {
  const HRSRC found = FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
  if (!found) return std::nullopt;
  const HGLOBAL loaded = LoadResource(module, found);
  const auto* at = loaded ? static_cast<const WCHAR*>(LockResource(loaded)) : nullptr;
  if (!at) return std::nullopt;
  const WCHAR* const end = at + SizeofResource(module, found) / sizeof(WCHAR);
  for (UINT i = 0; i < id % 16 && at < end; ++i) at += 1 + *at;
  if (at >= end || *at == 0 || at + 1 + *at > end) return std::nullopt;
  return std::wstring(at + 1, *at);
}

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

std::wstring LoadTabText(HMODULE module, LANGID language, TabText text) {
  const UINT id = static_cast<UINT>(text);
  if (auto found = FindText(module, language, id)) return *found;
  if (language != kEnglish) {
    if (auto english = FindText(module, kEnglish, id)) return *english;
  }
  return BuiltInEnglish(text);
}

const std::wstring& TabTextFor(TabText text) {
  // The user's interface language does not change while a program runs, so
  // the words are looked up once.
  static forms::ProcessWide<std::array<std::wstring, kCount>> words([] {
    const auto module = reinterpret_cast<HMODULE>(&__ImageBase);
    const LANGID language = TabTextLanguage(GetUserDefaultUILanguage());
    std::array<std::wstring, kCount> all;
    for (UINT i = 0; i < kCount; ++i) all[i] = LoadTabText(module, language, static_cast<TabText>(kFirst + i));
    return all;
  }());
  return (*words)[static_cast<UINT>(text) - kFirst];
}

std::wstring FormatTabText(const std::wstring& format, const std::wstring& argument) {
  std::wstring text = format;
  if (const size_t at = text.find(L"%1"); at != std::wstring::npos) text.replace(at, 2, argument);
  return text;
}

std::wstring CloseButtonText(const std::wstring& pageCaption, bool pageToClose, bool tip) {
  if (!pageToClose) return TabTextFor(tip ? TabText::ClosePageTip : TabText::ClosePage);
  return FormatTabText(TabTextFor(tip ? TabText::CloseNamedTip : TabText::CloseNamed), pageCaption);
}

}  // namespace tabs
