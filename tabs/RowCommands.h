#pragma once
// The tab row's commands: everything a user can do to the pages and the row,
// whichever way they ask: the mouse, the keys (RowKeys.h), the menus, the
// tips, or assistive technology through MSAA or UI Automation. Each way in
// only finds the command and the page it means. Each command is one record
// (RowCommandInfo, in the table of RowCommands.cpp): what it is called,
// whether a tab's menu offers it, when it can run, whether a client's
// request for it waits for the next turn of the message loop, what it
// changes and what it runs; RunCommand is the one way to run it. So the
// ways in cannot drift apart.
//
// A command names its page by the page itself, found when it is asked for:
// a page that goes before the command runs takes the command with it, and a
// page that moves meanwhile is still the one acted on.

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "TabStrings.h"
#include "forms/Component.h"

namespace tabs {

class TRzPageControl;
class TRzTabSheet;
class TTabStrip;

enum class RowCommand {
  ActivatePage,          // bring a page forward
  FocusTab,              // bring a page forward, the keyboard's focus on its tab
  ClosePage,             // close a page, if OnClose lets it go
  CloseActivePage,       // close the page that was active when it was asked for
  CloseOtherPages,       // close every other page, one by one, each as ClosePage
  ClosePagesToTheRight,  // close every page after this one, one by one
  ScrollLeft,            // scroll the row by a tab
  ScrollRight,
  ScrollToTab,   // scroll the row so that a page's tab comes first, as far as it goes
  ShowTab,       // scroll the row as little as needed to show a page's tab whole
  ShowPageList,  // the menu of every page, to bring one forward
  ShowTabMenu,   // a tab's menu of the commands that close pages
};
inline constexpr int kRowCommandCount = static_cast<int>(RowCommand::ShowTabMenu) + 1;

// What a command may change, for whatever tells others of the row.
enum RowChange : unsigned {
  kChangesActivePage = 1u << 0,
  kChangesFocus = 1u << 1,
  kClosesPages = 1u << 2,
  kScrollsRow = 1u << 3,
};

// When a command that assistive technology asks for runs. A client's call
// must return at once, and no handler of the application may run inside it
// (a handler that asks the user would hold the screen reader until answered):
// what runs handlers or a loop of its own waits for the next turn of the
// message loop. The mouse and the keys are the loop's own turn: their
// commands always run at once.
enum class ClientTiming { Now, NextTurn };

// One command of the row, whole: everything that the ways in and the
// menus, the tips and screen readers read of it, and what it runs. The
// table (RowCommands.cpp) holds one for each RowCommand, in its order; a
// new command is a record there, its runner, and its rows in the tests.
struct RowCommandInfo {
  RowCommand id;
  const char* name;  // for traces and test reports: "ClosePage"
  bool takesPage;    // it acts on a page, which the caller names
  // What the menus, the tips and screen readers call it, in each language,
  // with the access key a menu shows (&); none where a tab's caption speaks
  // for it. A command that names its page has the words for a page (%1 its
  // caption) and those for none.
  Words words;
  Words wordsForPage;
  bool inTabMenu;       // an item of a tab's menu (in the table's order)
  ClientTiming timing;  // for a client's request
  unsigned changes;     // RowChange: all it may change, and nothing more
  // Whether there is something for it to act on now, given that the row
  // takes input and that the page, for a command that takes one, is the
  // row's (at `index`). No handler is asked.
  bool (*available)(const TTabStrip& row, int index) noexcept;
  // The pages it closes, the last first, as closing them by hand would go;
  // null for a command that closes none itself.
  std::vector<TRzTabSheet*> (*closes)(const TRzPageControl& control, int index);
  // Runs it; handlers run in it and may destroy the row. A menu opens at
  // `at` on the screen, or where the keyboard's menus open when null.
  void (*run)(TTabStrip& row, TRzTabSheet* page, const POINT* at);
};
const RowCommandInfo& InfoOf(RowCommand command) noexcept;

// The first fault of a table of commands, or null: a record out of its
// place, one without a runner or a test of availability, words in one
// language only, a command that closes pages without saying so, two items
// of the tab menu with one access key. The table's own is checked by the tests.
const char* CommandTableFault(const RowCommandInfo* table, size_t count) noexcept;
const RowCommandInfo* CommandTable() noexcept;

// The commands of a tab's menu, in the menu's order.
std::vector<RowCommand> TabMenuCommands();

// Its name in the user's language, for this page: closing the active page
// names the page (with none, the plain words). Its key and tip are RowKeys'.
std::wstring CommandName(RowCommand command, const TRzTabSheet* page);

// Whether the row takes input now, by the library's modal rule
// (forms/InputRule.h): its window is there and shown, and neither it nor a
// window it lives in is disabled, as a modal dialog disables the windows
// behind it. No command runs while it is false, and no press starts.
bool RowTakesInput(const TTabStrip& row) noexcept;

// Whether the command can run now: the row takes input, the page (for a
// command that takes one) is one of the row's, and there is something to
// act on (a page to close, room to scroll). No handler is asked.
bool CommandAvailable(const TTabStrip& row, RowCommand command, const TRzTabSheet* page) noexcept;

// Whether the command would close anything: OnClose is asked about each
// page it would close, as closing asks, and nothing closes. Handlers run in
// it and may destroy the row.
bool CommandWouldClose(TTabStrip& row, RowCommand command, TRzTabSheet& page);

// Runs the command now, if it is available; true when it ran. The page
// control's handlers run in it and may destroy the row (it stays in memory
// until the message is done). A menu opens at `at`, on the screen, or when
// null where the keyboard's menus open.
bool RunCommand(TTabStrip& row, RowCommand command, TRzTabSheet* page, const POINT* at = nullptr);

// The commands that clients ask for and that wait for the next turn of the
// loop: each is checked when asked for and again when it runs. The row
// posts itself a message (IsRowCommandMessage) to run them: one message for
// whatever waits by the time it comes.
class RowCommandQueue {
 public:
  enum class Answer {
    Done,          // it ran, inside the call
    Queued,        // it runs at the next turn of the loop
    NotAvailable,  // it cannot run now (CommandAvailable)
  };
  // Runs the command now or queues it, as InfoOf says.
  Answer Ask(TTabStrip& row, RowCommand command, TRzTabSheet* page);
  // Runs what waits, in the order it was asked for. A command that throws
  // is reported as any handler's error is (the application's error box),
  // and what waits after it rings again: one failure stalls nothing.
  void RunQueued(TTabStrip& row);
  // The row's window is made anew: the message that was to run what waits
  // went with the old one, and so does what waited.
  void Forget() noexcept;

 private:
  // Posts the message, unless it is on its way already; false when the
  // thread's queue takes no more.
  bool Ring(TTabStrip& row) noexcept;

  struct Waiting {
    RowCommand command;
    forms::Watched<TRzTabSheet> page;
  };
  std::deque<Waiting> waiting_;
  bool ringing_ = false;
};

// Whether a message is the one that tells a row to run its queued commands
// (a registered message, forms/RegisteredMessage.h). Whoever sends it, it
// only runs what the row itself queued.
bool IsRowCommandMessage(UINT message) noexcept;

// For tests: while one lives, each command that runs is told to it first,
// with its page.
class RowCommandTrace {
 public:
  struct Ran {
    RowCommand command;
    const TRzTabSheet* page;
  };
  RowCommandTrace() noexcept;
  RowCommandTrace(const RowCommandTrace&) = delete;
  RowCommandTrace& operator=(const RowCommandTrace&) = delete;
  ~RowCommandTrace();
  const std::vector<Ran>& Runs() const noexcept { return runs_; }
  void Clear() noexcept { runs_.clear(); }

 private:
  friend bool RunCommand(TTabStrip&, RowCommand, TRzTabSheet*, const POINT*);
  std::vector<Ran> runs_;
  RowCommandTrace* previous_;
};

}  // namespace tabs
