#include "RowCommands.h"

#include <cwctype>
#include <iterator>

#include "PageControl.h"
#include "TabSheet.h"
#include "TabStrip.h"
#include "forms/Application.h"
#include "forms/InputRule.h"
#include "forms/RegisteredMessage.h"

namespace tabs {

using namespace forms;

namespace {

// --- when each command has something to act on, and what it runs ----------------------------

bool Always(const TTabStrip&, int) noexcept { return true; }
bool RowFocusable(const TTabStrip& row, int) noexcept { return row.CanFocus(); }
bool OtherPages(const TTabStrip& row, int) noexcept { return row.Control().PageCount() > 1; }
bool PagesToTheRight(const TTabStrip& row, int index) noexcept { return index + 1 < row.Control().PageCount(); }
bool ListClosed(const TTabStrip& row, int) noexcept { return row.Control().PageCount() > 0 && !row.PageListOpen(); }

template <bool left>
bool RoomToScroll(const TTabStrip& row, int) noexcept {
  try {
    const StripLayout layout = row.Layout();
    return left ? layout.canScrollLeft : layout.canScrollRight;
  } catch (...) {
    // Laying the row out measures captions, which allocates: without the
    // memory, there is no telling where it could scroll to.
    return false;
  }
}

std::vector<TRzTabSheet*> ThePage(const TRzPageControl& control, int index) { return {control.Pages(index)}; }

// Every page after `from` but `kept`, from the last back.
std::vector<TRzTabSheet*> PagesFrom(const TRzPageControl& control, int from, int kept) {
  std::vector<TRzTabSheet*> pages;
  for (int i = control.PageCount() - 1; i >= from; --i) {
    if (i != kept) pages.push_back(control.Pages(i));
  }
  return pages;
}
std::vector<TRzTabSheet*> AllBut(const TRzPageControl& control, int index) { return PagesFrom(control, 0, index); }
std::vector<TRzTabSheet*> AfterIt(const TRzPageControl& control, int index) {
  return PagesFrom(control, index + 1, index);
}

void Activate(TTabStrip& row, TRzTabSheet* page, const POINT*) {
  row.Control().ActivatePage(*page, PageFocus::FollowsPage);
}
void FocusTab(TTabStrip& row, TRzTabSheet* page, const POINT*) { row.Control().ActivatePage(*page, PageFocus::OnTabs); }
void Close(TTabStrip& row, TRzTabSheet* page, const POINT*) { row.Control().ClosePage(*page); }
template <std::vector<TRzTabSheet*> (*pages)(const TRzPageControl&, int)>
void CloseEach(TTabStrip& row, TRzTabSheet* page, const POINT*) {
  TRzPageControl& control = row.Control();
  control.ClosePages(pages(control, control.IndexOfPage(page)));
}
void ScrollLeft(TTabStrip& row, TRzTabSheet*, const POINT*) { row.ScrollTo(row.FirstVisible() - 1); }
void ScrollRight(TTabStrip& row, TRzTabSheet*, const POINT*) { row.ScrollTo(row.FirstVisible() + 1); }
void ScrollToTab(TTabStrip& row, TRzTabSheet* page, const POINT*) { row.ScrollTo(row.Control().IndexOfPage(page)); }
void ShowTab(TTabStrip& row, TRzTabSheet* page, const POINT*) { row.ScrollIntoView(row.Control().IndexOfPage(page)); }
void PageList(TTabStrip& row, TRzTabSheet*, const POINT*) { row.ShowPageList(); }
void TabMenu(TTabStrip& row, TRzTabSheet* page, const POINT* at) { row.ShowTabMenu(*page, at); }

// --- the table ----------------------------------------------------------------------------------

constexpr bool kPage = true;
constexpr bool kNoPage = false;
constexpr bool kMenu = true;
constexpr bool kNoMenu = false;
constexpr unsigned kBringsForward = kChangesActivePage | kChangesFocus | kScrollsRow;
constexpr unsigned kCloses = kClosesPages | kChangesActivePage | kChangesFocus | kScrollsRow;
constexpr Words kNoWords{};

// Every command, in the order of RowCommand. A translation is written
// beside the English it translates.
constexpr RowCommandInfo kCommands[] = {
    {RowCommand::ActivatePage, "ActivatePage", kPage, kNoWords, kNoWords, kNoMenu, ClientTiming::NextTurn,
     kBringsForward, Always, nullptr, Activate},
    {RowCommand::FocusTab, "FocusTab", kPage, kNoWords, kNoWords, kNoMenu, ClientTiming::NextTurn, kBringsForward,
     RowFocusable, nullptr, FocusTab},
    {RowCommand::ClosePage,
     "ClosePage",
     kPage,
     {L"&Close", L"关闭(&C)"},
     kNoWords,
     kMenu,
     ClientTiming::NextTurn,
     kCloses,
     Always,
     ThePage,
     Close},
    {RowCommand::CloseActivePage,
     "CloseActivePage",
     kPage,
     {L"Close page", L"关闭页面"},
     {L"Close %1", L"关闭“%1”"},
     kNoMenu,
     ClientTiming::NextTurn,
     kCloses,
     Always,
     ThePage,
     Close},
    {RowCommand::CloseOtherPages,
     "CloseOtherPages",
     kPage,
     {L"Close &other pages", L"关闭其他页面(&O)"},
     kNoWords,
     kMenu,
     ClientTiming::NextTurn,
     kCloses,
     OtherPages,
     AllBut,
     CloseEach<AllBut>},
    {RowCommand::ClosePagesToTheRight,
     "ClosePagesToTheRight",
     kPage,
     {L"Close pages to the &right", L"关闭右侧的页面(&R)"},
     kNoWords,
     kMenu,
     ClientTiming::NextTurn,
     kCloses,
     PagesToTheRight,
     AfterIt,
     CloseEach<AfterIt>},
    {RowCommand::ScrollLeft,
     "ScrollLeft",
     kNoPage,
     {L"Scroll tabs left", L"向左滚动标签"},
     kNoWords,
     kNoMenu,
     ClientTiming::Now,
     kScrollsRow,
     RoomToScroll<true>,
     nullptr,
     ScrollLeft},
    {RowCommand::ScrollRight,
     "ScrollRight",
     kNoPage,
     {L"Scroll tabs right", L"向右滚动标签"},
     kNoWords,
     kNoMenu,
     ClientTiming::Now,
     kScrollsRow,
     RoomToScroll<false>,
     nullptr,
     ScrollRight},
    {RowCommand::ScrollToTab, "ScrollToTab", kPage, kNoWords, kNoWords, kNoMenu, ClientTiming::Now, kScrollsRow, Always,
     nullptr, ScrollToTab},
    {RowCommand::ShowTab, "ShowTab", kPage, kNoWords, kNoWords, kNoMenu, ClientTiming::Now, kScrollsRow, Always,
     nullptr, ShowTab},
    // Its menu's loop runs handlers and brings a page forward.
    {RowCommand::ShowPageList,
     "ShowPageList",
     kNoPage,
     {L"All pages", L"所有页面"},
     kNoWords,
     kNoMenu,
     ClientTiming::NextTurn,
     kBringsForward,
     ListClosed,
     nullptr,
     PageList},
    // Its menu's items close pages.
    {RowCommand::ShowTabMenu, "ShowTabMenu", kPage, kNoWords, kNoWords, kNoMenu, ClientTiming::NextTurn, kCloses,
     Always, nullptr, TabMenu},
};
static_assert(std::size(kCommands) == kRowCommandCount, "a record for each command");

constexpr bool InOrder() {
  for (size_t i = 0; i < std::size(kCommands); ++i) {
    if (static_cast<size_t>(kCommands[i].id) != i) return false;
  }
  return true;
}
static_assert(InOrder(), "the records in the order of RowCommand");

// The trace that tests keep, if any.
RowCommandTrace* trace = nullptr;

// A menu item's access key, upper-cased; 0 for none.
wchar_t AccessKey(const wchar_t* text) noexcept {
  for (const wchar_t* c = text; c && *c; ++c) {
    if (c[0] == L'&' && c[1] && c[1] != L'&') return static_cast<wchar_t>(std::towupper(c[1]));
    if (c[0] == L'&') ++c;
  }
  return 0;
}

}  // namespace

const RowCommandInfo& InfoOf(RowCommand command) noexcept { return kCommands[static_cast<size_t>(command)]; }

const RowCommandInfo* CommandTable() noexcept { return kCommands; }

const char* CommandTableFault(const RowCommandInfo* table, size_t count) noexcept {
  if (count != static_cast<size_t>(kRowCommandCount)) return "not a record for each command";
  for (size_t i = 0; i < count; ++i) {
    const RowCommandInfo& c = table[i];
    if (static_cast<size_t>(c.id) != i) return "a record out of its place";
    if (!c.name || !c.available || !c.run) return "a record without a name, a test of availability or a runner";
    for (const Words& words : {c.words, c.wordsForPage}) {
      if (!words.english != !words.chinese) return "words in one language only";
    }
    if (c.closes && !(c.changes & kClosesPages)) return "a command that closes pages and does not say so";
    if (c.inTabMenu && (!c.words.english || !AccessKey(c.words.english) || !AccessKey(c.words.chinese))) {
      return "a menu item without words or an access key";
    }
    for (size_t j = 0; j < i; ++j) {
      const RowCommandInfo& other = table[j];
      if (!c.inTabMenu || !other.inTabMenu) continue;
      if (AccessKey(c.words.english) == AccessKey(other.words.english) ||
          AccessKey(c.words.chinese) == AccessKey(other.words.chinese)) {
        return "two items of the tab menu with one access key";
      }
    }
  }
  return nullptr;
}

std::vector<RowCommand> TabMenuCommands() {
  std::vector<RowCommand> menu;
  for (const RowCommandInfo& c : kCommands) {
    if (c.inTabMenu) menu.push_back(c.id);
  }
  return menu;
}

std::wstring CommandName(RowCommand command, const TRzTabSheet* page) {
  const RowCommandInfo& info = InfoOf(command);
  if (page && info.wordsForPage.english) return FormatTabText(InUserLanguage(info.wordsForPage), page->Caption());
  return InUserLanguage(info.words);
}

bool RowTakesInput(const TTabStrip& row) noexcept { return row.HandleAllocated() && TakesInput(row.Handle()); }

bool CommandAvailable(const TTabStrip& row, RowCommand command, const TRzTabSheet* page) noexcept {
  if (!RowTakesInput(row)) return false;
  const RowCommandInfo& info = InfoOf(command);
  const int index = row.Control().IndexOfPage(page);
  if (info.takesPage && index < 0) return false;
  return info.available(row, index);
}

bool CommandWouldClose(TTabStrip& row, RowCommand command, TRzTabSheet& page) {
  const RowCommandInfo& info = InfoOf(command);
  if (!info.closes || !CommandAvailable(row, command, &page)) return false;
  TRzPageControl& control = row.Control();
  const LifeWatch watch = control.Watch();
  for (TRzTabSheet* closed : info.closes(control, control.IndexOfPage(&page))) {
    if (!watch.Alive()) return false;
    if (control.IndexOfPage(closed) >= 0 && control.CanClosePage(*closed)) return true;
  }
  return false;
}

bool RunCommand(TTabStrip& row, RowCommand command, TRzTabSheet* page, const POINT* at) {
  if (!CommandAvailable(row, command, page)) return false;
  if (trace) trace->runs_.push_back({command, page});
  // The page control's handlers run in here and may destroy the row, or
  // the form it is part of: what they destroy stays in memory until the
  // message loop comes round again.
  const HandlerScope handling;
  // Screen readers hear of what the command changed once it is done.
  const StripEvents::Batch settle(row.Events());
  InfoOf(command).run(row, page, at);
  return true;
}

// --- commands that clients ask for ---------------------------------------------------------

namespace {

RegisteredMessage commandMessage(L"tabs.RowCommand");

}  // namespace

bool IsRowCommandMessage(UINT message) noexcept { return commandMessage.Is(message); }

RowCommandQueue::Answer RowCommandQueue::Ask(TTabStrip& row, RowCommand command, TRzTabSheet* page) {
  if (!CommandAvailable(row, command, page)) return Answer::NotAvailable;
  if (InfoOf(command).timing == ClientTiming::Now) {
    RunCommand(row, command, page);
    return Answer::Done;
  }
  waiting_.push_back({command, Watched<TRzTabSheet>(page)});
  if (!Ring(row)) {
    // The thread's queue is full: the command cannot wait, and does not run.
    waiting_.pop_back();
    return Answer::NotAvailable;
  }
  return Answer::Queued;
}

bool RowCommandQueue::Ring(TTabStrip& row) noexcept {
  if (ringing_) return true;
  ringing_ = row.HandleAllocated() && PostMessageW(row.Handle(), commandMessage.Get(), 0, 0);
  return ringing_;
}

void RowCommandQueue::Forget() noexcept {
  waiting_.clear();
  ringing_ = false;
}

void RowCommandQueue::RunQueued(TTabStrip& row) {
  // Whatever is asked for from here on needs a message of its own.
  ringing_ = false;
  const LifeWatch watch = row.Watch();
  while (!waiting_.empty() && watch.Alive()) {
    const Waiting next = waiting_.front();
    waiting_.pop_front();
    // A page gone meanwhile takes its command with it; everything is
    // checked again, as it is now.
    TRzTabSheet* page = next.page.Get();
    if (InfoOf(next.command).takesPage && !page) continue;
    try {
      RunCommand(row, next.command, page);
    } catch (...) {
      // Caught here rather than in the window procedure, so that the rest
      // is not left waiting for a message that will not come: the error
      // goes to the application's error box as any handler's does, and
      // what waits after it runs at the next turn of the loop, once the box
      // is gone and the row takes input again.
      Application->HandleException(std::current_exception());
      if (watch.Alive() && !waiting_.empty() && !Ring(row)) waiting_.clear();
      return;
    }
  }
}

RowCommandTrace::RowCommandTrace() noexcept : previous_(trace) { trace = this; }
RowCommandTrace::~RowCommandTrace() { trace = previous_; }

}  // namespace tabs
