#pragma once
// The tab row's own words: the names screen readers hear for the row and its
// buttons, and the tips on the buttons. They live in a string table
// (TabStrings.rc) in English and simplified Chinese, and the row speaks the
// user's interface language, as the system's own controls do.
//
// The numbers below are shared with the resource script, so this header is
// also read by the resource compiler.

#define IDS_TABS_PAGES 0x7A00
#define IDS_TABS_CLOSE_PAGE 0x7A01
#define IDS_TABS_SCROLL_LEFT 0x7A02
#define IDS_TABS_SCROLL_RIGHT 0x7A03
#define IDS_TABS_CLOSE_PAGE_TIP 0x7A04
#define IDS_TABS_CLOSE_NAMED 0x7A05
#define IDS_TABS_CLOSE_NAMED_TIP 0x7A06
#define IDS_TABS_TYPE_TAB 0x7A07
#define IDS_TABS_TYPE_TAB_ITEM 0x7A08
#define IDS_TABS_TYPE_BUTTON 0x7A09
#define IDS_TABS_MENU_CLOSE 0x7A0A
#define IDS_TABS_MENU_CLOSE_OTHERS 0x7A0B
#define IDS_TABS_MENU_CLOSE_RIGHT 0x7A0C
#define IDS_TABS_ALL_PAGES 0x7A0D
#define IDS_TABS_ALL_PAGES_TIP 0x7A0E

#ifndef RC_INVOKED

#include <windows.h>

#include <string>

namespace tabs {

enum class TabText : UINT {
  Pages = IDS_TABS_PAGES,             // the row itself
  ClosePage = IDS_TABS_CLOSE_PAGE,    // a close button while no page is active
  ScrollLeft = IDS_TABS_SCROLL_LEFT,  // the arrows
  ScrollRight = IDS_TABS_SCROLL_RIGHT,
  ClosePageTip = IDS_TABS_CLOSE_PAGE_TIP,  // its tip, with the key
  // A close button named after the page it closes: %1 is the page's caption.
  CloseNamed = IDS_TABS_CLOSE_NAMED,
  CloseNamedTip = IDS_TABS_CLOSE_NAMED_TIP,  // its tip, with the key
  // What kind of thing a part of the row is, as UI Automation clients say it
  // (the localized control type).
  TypeTab = IDS_TABS_TYPE_TAB,
  TypeTabItem = IDS_TABS_TYPE_TAB_ITEM,
  TypeButton = IDS_TABS_TYPE_BUTTON,
  // The menu of a tab, each with its access key (&).
  MenuClose = IDS_TABS_MENU_CLOSE,
  MenuCloseOthers = IDS_TABS_MENU_CLOSE_OTHERS,
  MenuCloseRight = IDS_TABS_MENU_CLOSE_RIGHT,
  // The button that lists every page, and its tip, with its key.
  AllPages = IDS_TABS_ALL_PAGES,
  AllPagesTip = IDS_TABS_ALL_PAGES_TIP,
};

// The language of the row's words for a user interface language: simplified
// Chinese for Chinese as written in mainland China and Singapore (and for
// simplified Chinese with no region), English for every other language.
LANGID TabTextLanguage(LANGID userInterfaceLanguage) noexcept;

// One of the row's words in a language, from a module's string table. A word
// missing in that language is taken in English; missing from the table
// altogether (a program built without TabStrings.rc), it is the English
// written here.
std::wstring LoadTabText(HMODULE module, LANGID language, TabText text);

// The word in the user's interface language, from this program's table.
const std::wstring& TabTextFor(TabText text);

// What a close button says, in the user's interface language: named after
// the page it closes, or (with no page to close) the plain words. With
// `tip`, the key that does the same follows.
std::wstring CloseButtonText(const std::wstring& pageCaption, bool pageToClose, bool tip);

// A text of the table with %1 replaced by `argument` (once: the argument
// itself is never read for %1).
std::wstring FormatTabText(const std::wstring& format, const std::wstring& argument);

}  // namespace tabs

#endif
