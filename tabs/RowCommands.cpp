#include "RowCommands.h"

#include "PageControl.h"
#include "TabSheet.h"
#include "TabStrip.h"
#include "forms/Application.h"
#include "forms/InputRule.h"
#include "forms/RegisteredMessage.h"

namespace tabs {

using namespace forms;

namespace {

constexpr unsigned kActive = kChangesActivePage;
constexpr unsigned kCloses = kClosesPages | kChangesActivePage | kChangesFocus | kScrollsRow;

// The table, in the order of RowCommand.
constexpr RowCommandInfo kCommands[] = {
    {"ActivatePage", true, false, TabText::Pages, ClientTiming::NextTurn, kActive | kChangesFocus | kScrollsRow},
    {"FocusTab", true, false, TabText::Pages, ClientTiming::NextTurn, kActive | kChangesFocus | kScrollsRow},
    {"ClosePage", true, true, TabText::MenuClose, ClientTiming::NextTurn, kCloses},
    {"CloseActivePage", true, true, TabText::CloseNamed, ClientTiming::NextTurn, kCloses},
    {"CloseOtherPages", true, true, TabText::MenuCloseOthers, ClientTiming::NextTurn, kCloses},
    {"ClosePagesToTheRight", true, true, TabText::MenuCloseRight, ClientTiming::NextTurn, kCloses},
    {"ScrollLeft", false, true, TabText::ScrollLeft, ClientTiming::Now, kScrollsRow},
    {"ScrollRight", false, true, TabText::ScrollRight, ClientTiming::Now, kScrollsRow},
    {"ScrollToTab", true, false, TabText::Pages, ClientTiming::Now, kScrollsRow},
    {"ShowTab", true, false, TabText::Pages, ClientTiming::Now, kScrollsRow},
    {"ShowPageList", false, true, TabText::AllPages, ClientTiming::NextTurn,
     kRunsMenu | kActive | kChangesFocus | kScrollsRow},
    {"ShowTabMenu", true, false, TabText::Pages, ClientTiming::NextTurn, kRunsMenu | kCloses},
};
static_assert(std::size(kCommands) == kRowCommandCount, "a row for each command");

// The trace that tests keep, if any.
RowCommandTrace* trace = nullptr;

// The pages a bulk close goes through, from the last back, as closing them
// by hand would go.
std::vector<TRzTabSheet*> PagesClosedBy(const TRzPageControl& control, RowCommand command, const TRzTabSheet& page) {
  const int kept = control.IndexOfPage(&page);
  std::vector<TRzTabSheet*> pages;
  switch (command) {
    case RowCommand::ClosePage:
    case RowCommand::CloseActivePage: pages.push_back(control.Pages(kept)); break;
    case RowCommand::CloseOtherPages:
    case RowCommand::ClosePagesToTheRight: {
      const int after = command == RowCommand::CloseOtherPages ? 0 : kept + 1;
      for (int i = control.PageCount() - 1; i >= after; --i) {
        if (i != kept) pages.push_back(control.Pages(i));
      }
      break;
    }
    default: break;
  }
  return pages;
}

}  // namespace

const RowCommandInfo& InfoOf(RowCommand command) noexcept { return kCommands[static_cast<size_t>(command)]; }

std::wstring CommandName(RowCommand command, const TRzTabSheet* page) {
  const RowCommandInfo& info = InfoOf(command);
  if (!info.hasName) return {};
  if (command == RowCommand::CloseActivePage) {
    if (!page) return TabTextFor(TabText::ClosePage);
    return FormatTabText(TabTextFor(TabText::CloseNamed), page->Caption());
  }
  return TabTextFor(info.name);
}

bool RowTakesInput(const TTabStrip& row) noexcept { return row.HandleAllocated() && TakesInput(row.Handle()); }

bool CommandAvailable(const TTabStrip& row, RowCommand command, const TRzTabSheet* page) noexcept {
  if (!RowTakesInput(row)) return false;
  const TRzPageControl& control = row.Control();
  const int index = control.IndexOfPage(page);
  if (InfoOf(command).takesPage && index < 0) return false;
  switch (command) {
    case RowCommand::ActivatePage:
    case RowCommand::ClosePage:
    case RowCommand::CloseActivePage:
    case RowCommand::ScrollToTab:
    case RowCommand::ShowTab:
    case RowCommand::ShowTabMenu: return true;
    case RowCommand::FocusTab: return row.CanFocus();
    case RowCommand::CloseOtherPages: return control.PageCount() > 1;
    case RowCommand::ClosePagesToTheRight: return index + 1 < control.PageCount();
    case RowCommand::ScrollLeft:
    case RowCommand::ScrollRight:
      try {
        const StripLayout layout = row.Layout();
        return command == RowCommand::ScrollLeft ? layout.canScrollLeft : layout.canScrollRight;
      } catch (...) {
        // Laying the row out measures captions, which allocates: without
        // the memory, there is no telling where it could scroll to.
        return false;
      }
    case RowCommand::ShowPageList: return control.PageCount() > 0 && !row.PageListOpen();
  }
  return false;
}

bool CommandWouldClose(TTabStrip& row, RowCommand command, TRzTabSheet& page) {
  if (!(InfoOf(command).changes & kClosesPages) || !CommandAvailable(row, command, &page)) return false;
  TRzPageControl& control = row.Control();
  const LifeWatch watch = control.Watch();
  for (TRzTabSheet* closed : PagesClosedBy(control, command, page)) {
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
  TRzPageControl& control = row.Control();
  switch (command) {
    case RowCommand::ActivatePage: control.ActivatePage(*page, PageFocus::FollowsPage); break;
    case RowCommand::FocusTab: control.ActivatePage(*page, PageFocus::OnTabs); break;
    case RowCommand::ClosePage:
    case RowCommand::CloseActivePage: control.ClosePage(*page); break;
    case RowCommand::CloseOtherPages:
    case RowCommand::ClosePagesToTheRight: control.ClosePages(PagesClosedBy(control, command, *page)); break;
    case RowCommand::ScrollLeft: row.ScrollTo(row.FirstVisible() - 1); break;
    case RowCommand::ScrollRight: row.ScrollTo(row.FirstVisible() + 1); break;
    case RowCommand::ScrollToTab: row.ScrollTo(control.IndexOfPage(page)); break;
    case RowCommand::ShowTab: row.ScrollIntoView(control.IndexOfPage(page)); break;
    case RowCommand::ShowPageList: row.ShowPageList(); break;
    case RowCommand::ShowTabMenu: row.ShowTabMenu(*page, at); break;
  }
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
