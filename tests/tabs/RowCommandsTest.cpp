// The tab row's commands, in two tables: every way in (the mouse, the keys,
// the menus, MSAA and UI Automation) reaches the same command on the same
// page (input path x gesture -> command and page), and what each command
// does from the states it meets (command x pages, active page, modal dialog
// and focus -> pages, active page, focus, and the pages brought forward on
// the way). Then what the table cannot show: a page that goes between the
// gesture and its command, and keys posted behind a modal dialog.

#include <windows.h>

#include <oleacc.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AssistiveClients.h"
#include "HostForm.h"
#include "tabs/RowCommands.h"
#include "tabs/UiaInterfaces.h"
#include "forms/Application.h"
#include "forms/Exceptions.h"
#include "tests/support/Pump.h"

namespace tabs_test {
namespace {

using testing_support::Centre;
using testing_support::ClickAt;
using testing_support::MouseButton;
using testing_support::Press;
using testing_support::PressKey;
using testing_support::Pump;

// Where the keyboard's focus is: on the row, in the field on the page "One"
// (Edit1), or on the form itself.
enum class Focus { Row, Field, Form };

// Gives a failed comparison words to print instead of a number. The last return only serves a
// value outside the enumeration.
const char* Describe(Focus focus) {
  switch (focus) {
    case Focus::Row: return "the row";
    case Focus::Field: return "the field";
    case Focus::Form: return "the form";
  }
  return "?";
}

// Brings the row to a known state and remembers its pages, so that a test can tell afterwards
// which page a command acted on and how often another page came forward. Prepare has to run first
// in a test: the other helpers read what it sets up.
class WithRowCommands : public WithHostForm {
 protected:
  // The row starts with `pages` pages ("Zero", "One", "Two", then "Page
  // number 3" on), `active` the active one, the focus where asked.
  void Prepare(int pages, int active, Focus focus) {
    // The form comes with three pages, so 24 asks for 21 more. A number below three adds none and
    // leaves the three.
    AddPages(pages - 3);
    // Comes before the focus is placed: Edit1 is on the page "One", so Focus::Field needs that
    // page on show, with `active` 1.
    form->Pages->SetActivePageIndex(active);
    switch (focus) {
      case Focus::Row: Strip().SetFocus(); break;
      case Focus::Field: form->Edit1->SetFocus(); break;
      case Focus::Form: SetFocus(form->Handle()); break;
    }
    // Lets everything the set-up posted run before the pages are noted and the counting starts.
    Pump();
    before.clear();
    for (int i = 0; i < form->Pages->PageCount(); ++i) before.push_back(form->Pages->Pages(i));
    // Set last, so that the activation above is not counted.
    form->Pages->OnChange = [this](TObject*) { ++broughtForward; };
  }

  // OnClose keeps the pages with these captions, and lets every other go.
  void Refuse(std::set<std::wstring> captions) {
    // The answer goes by the page that is active while OnClose is asked. In "one that OnClose
    // keeps", page 2 is on show and page 0 is to close: "Zero" is refused only because it is the
    // active page during the question, and OnChange hears nothing of it.
    form->allowClose = [this, refused = std::move(captions)](int active) {
      return !refused.contains(form->Pages->Pages(active)->Caption());
    };
  }

  // Form is also the answer for a focus that is nowhere or on some other window, so it means
  // "neither the row nor Edit1".
  Focus FocusNow() const {
    const HWND focus = GetFocus();
    if (focus == form->Pages->Strip().Handle()) return Focus::Row;
    if (focus == form->Edit1->Handle()) return Focus::Field;
    return Focus::Form;
  }

  std::wstring ActiveCaption() const {
    // No page is active after an index out of range, and the text given then is the one
    // FromEachState expects for a null activeAfter.
    const TRzTabSheet* active = form->Pages->ActivePage();
    return active ? active->Caption() : L"(none)";
  }

  // The place a page had when the case began, or -1 for none.
  int PlaceBefore(const TRzTabSheet* page) const {
    // Compares addresses and never looks into a page, so it also works for a page that has been
    // destroyed since. A null page matches none and gives -1.
    for (size_t i = 0; i < before.size(); ++i) {
      if (before[i] == page) return static_cast<int>(i);
    }
    return -1;
  }

  // The pages in their order at the end of Prepare. Some may be gone by the time this is read, so
  // the pointers serve to be compared, not followed.
  std::vector<TRzTabSheet*> before;
  // Counts the calls of OnChange since Prepare. A page shown only while OnClose is asked about it
  // does not add to it.
  int broughtForward = 0;
};

// Turns wide literals into strings, so that an expected list compares directly with Captions().
std::vector<std::wstring> Pages(std::initializer_list<const wchar_t*> captions) {
  return {captions.begin(), captions.end()};
}

// --- command x state ---------------------------------------------------------------------------

struct EffectCase {
  // Names the case in a failure, through PrintTo.
  const char* what;
  RowCommand command;
  // At least three, as Prepare only ever adds to the form's own pages.
  int pages;
  // By place, from 0; -1 leaves no page on show.
  int active;
  int target;  // the page it names, by place; -1 for none
  // Captions, not places: places shift as a command closes one page after another.
  std::set<std::wstring> refused;
  Focus focus;
  // The host window is disabled while the command runs, as a modal dialog does to its owner; no
  // dialog is really shown.
  bool behindDialog;
  // What follows.
  bool runs;
  // The captions left, in order, so a page that moved would fail the case as well as one that
  // went.
  std::vector<std::wstring> pagesAfter;
  // Null when no page is active.
  const wchar_t* activeAfter;
  Focus focusAfter;
  // How many times OnChange runs. It is at most 1 in the table, even where a command closes ten
  // pages.
  int broughtForward;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of the record's
// bytes.
void PrintTo(const EffectCase& c, std::ostream* out) { *out << c.what; }

class RowCommandEffects : public WithRowCommands, public testing::WithParamInterface<EffectCase> {};

// Checks a command twice: against the record, and against the changes that the command's own entry
// in the table declares. The second check catches a command whose declaration has fallen behind
// what it does, even if the record agrees with the outcome.
TEST_P(RowCommandEffects, FromEachState) {
  const EffectCase& c = GetParam();
  Prepare(c.pages, c.active, c.focus);
  Refuse(c.refused);
  // The records with a dialog put the focus on the form. FocusNow gives Form for no focus too, so
  // they hold even if disabling the window takes the focus away.
  if (c.behindDialog) EnableWindow(form->Handle(), FALSE);
  // Looked up before the command runs, while the places are still those the record was written
  // for.
  TRzTabSheet* target = c.target >= 0 ? form->Pages->Pages(c.target) : nullptr;
  // These four values are the base for the checks of undeclared changes, so they are taken after
  // the whole set-up and just before the command.
  const std::vector<std::wstring> pagesBefore = Captions();
  const std::wstring activeBefore = ActiveCaption();
  const Focus focusBefore = FocusNow();
  const int firstBefore = Strip().FirstVisible();
  // The result tells whether the command ran, not whether anything changed: a close that OnClose
  // refuses still gives true, while closing to the right of the last tab gives false.
  EXPECT_EQ(RunCommand(Strip(), c.command, target), c.runs);
  Pump();
  // Enabled again only after the loop has turned, so that anything the command posted also meets a
  // disabled window.
  if (c.behindDialog) EnableWindow(form->Handle(), TRUE);
  EXPECT_EQ(Captions(), c.pagesAfter);
  EXPECT_EQ(ActiveCaption(), c.activeAfter ? c.activeAfter : L"(none)");
  // The left side is made a string so that the texts are compared and not two pointers.
  EXPECT_EQ(std::string(Describe(FocusNow())), Describe(c.focusAfter));
  EXPECT_EQ(broughtForward, c.broughtForward) << "pages brought forward on the way";
  // A command changes nothing it does not declare it changes.
  const unsigned changes = InfoOf(c.command).changes;
  // The declaration works in one direction only. A flag that is set allows a change without
  // demanding it, since OnClose may keep every page; a flag that is not set forbids it. Each check
  // below therefore passes at once when its flag is set, and otherwise compares with the value
  // taken before the command.
  const bool pagesStay = !(changes & kClosesPages);
  const bool activeStays = !(changes & kChangesActivePage);
  const bool focusStays = !(changes & kChangesFocus);
  const bool rowStays = !(changes & kScrollsRow);
  EXPECT_TRUE(!pagesStay || Captions() == pagesBefore) << "it declares it closes no page";
  EXPECT_TRUE(!activeStays || ActiveCaption() == activeBefore) << "it declares no page comes";
  EXPECT_TRUE(!focusStays || FocusNow() == focusBefore) << "it declares the focus stays";
  EXPECT_TRUE(!rowStays || Strip().FirstVisible() == firstBefore) << "it declares the row stays";
}

// With no caption refused, OnClose lets every page go.
const std::set<std::wstring> kNone;
const std::set<std::wstring> kFirst{L"Zero"};
// Has to stay above ManyPages' result and the table: objects in one source file are initialised
// from top to bottom, and both copy this one.
const auto kThree = Pages({L"Zero", L"One", L"Two"});

// Twenty-four pages, enough for the row to scroll.
std::vector<std::wstring> ManyPages() {
  // Starts with the three the form comes with and adds numbers 3 to 23, the captions AddPages
  // gives, which makes 24.
  std::vector<std::wstring> captions = kThree;
  for (int i = 3; i < 24; ++i) captions.push_back(L"Page number " + std::to_wstring(i));
  return captions;
}
const auto kMany = ManyPages();

// Each record gives the command, the number of pages, the active place, the target place, the
// captions kept, the focus and the dialog, then the outcome. Take "the others, the page on show
// left of the tab": of six pages "One" is on show, the target is place 4 and "Zero" is kept. Four
// pages go, "One" last, so "Zero" before it comes forward, in a single change. "Zero" has no
// field, so the focus moves from Edit1 to the row.
const EffectCase kEffects[] = {
    // Bringing a page forward: the focus follows it into the page, or stays
    // on the row for FocusTab.
    {"a page comes forward", RowCommand::ActivatePage, 3, 0, 2, kNone, Focus::Row, false, true, kThree, L"Two",
     Focus::Row, 1},
    {"from a field, to an empty page: the row takes the focus", RowCommand::ActivatePage, 3, 1, 2, kNone, Focus::Field,
     false, true, kThree, L"Two", Focus::Row, 1},
    {"back to the page with the field: the field takes it", RowCommand::ActivatePage, 3, 0, 1, kNone, Focus::Form,
     false, true, kThree, L"One", Focus::Field, 1},
    {"the page on show already", RowCommand::ActivatePage, 3, 2, 2, kNone, Focus::Row, false, true, kThree, L"Two",
     Focus::Row, 0},
    {"not behind a modal dialog", RowCommand::ActivatePage, 3, 0, 2, kNone, Focus::Form, true, false, kThree, L"Zero",
     Focus::Form, 0},
    {"a tab takes the focus from a field", RowCommand::FocusTab, 3, 1, 2, kNone, Focus::Field, false, true, kThree,
     L"Two", Focus::Row, 1},
    {"and to the page it is on", RowCommand::FocusTab, 3, 1, 0, kNone, Focus::Field, false, true, kThree, L"Zero",
     Focus::Row, 1},
    {"the active tab takes the focus", RowCommand::FocusTab, 3, 1, 1, kNone, Focus::Field, false, true, kThree, L"One",
     Focus::Row, 0},
    // Closing a page: through OnClose, the page before coming forward when
    // the active one goes.
    {"a page in the background", RowCommand::ClosePage, 3, 2, 1, kNone, Focus::Row, false, true,
     Pages({L"Zero", L"Two"}), L"Two", Focus::Row, 0},
    {"in the background, with the focus in a field", RowCommand::ClosePage, 3, 1, 2, kNone, Focus::Field, false, true,
     Pages({L"Zero", L"One"}), L"One", Focus::Field, 0},
    {"one that OnClose keeps", RowCommand::ClosePage, 3, 2, 0, kFirst, Focus::Row, false, true, kThree, L"Two",
     Focus::Row, 0},
    {"the active page: the focus follows the page that comes", RowCommand::ClosePage, 3, 2, 2, kNone, Focus::Row, false,
     true, Pages({L"Zero", L"One"}), L"One", Focus::Field, 1},
    {"the first, active: the new first comes", RowCommand::ClosePage, 3, 0, 0, kNone, Focus::Row, false, true,
     Pages({L"One", L"Two"}), L"One", Focus::Field, 1},
    {"the active one that OnClose keeps", RowCommand::ClosePage, 3, 0, 0, kFirst, Focus::Row, false, true, kThree,
     L"Zero", Focus::Row, 0},
    {"not behind a modal dialog", RowCommand::ClosePage, 3, 2, 1, kNone, Focus::Form, true, false, kThree, L"Two",
     Focus::Form, 0},
    {"the active page by the close button", RowCommand::CloseActivePage, 3, 2, 2, kNone, Focus::Row, false, true,
     Pages({L"Zero", L"One"}), L"One", Focus::Field, 1},
    {"with the focus in its field: the row takes it", RowCommand::CloseActivePage, 3, 1, 1, kNone, Focus::Field, false,
     true, Pages({L"Zero", L"Two"}), L"Zero", Focus::Row, 1},
    {"the page it named, in the background by now", RowCommand::CloseActivePage, 3, 2, 1, kNone, Focus::Row, false,
     true, Pages({L"Zero", L"Two"}), L"Two", Focus::Row, 0},
    {"no page to close", RowCommand::CloseActivePage, 3, -1, -1, kNone, Focus::Form, false, false, kThree, nullptr,
     Focus::Form, 0},
    // Closing several: the pages in the background first, and only one page
    // brought forward at the end, however many went.
    {"the others, from the active tab", RowCommand::CloseOtherPages, 6, 2, 2, kFirst, Focus::Row, false, true,
     Pages({L"Zero", L"Two"}), L"Two", Focus::Row, 0},
    {"the others, the page on show among them", RowCommand::CloseOtherPages, 6, 4, 2, kFirst, Focus::Row, false, true,
     Pages({L"Zero", L"Two"}), L"Two", Focus::Row, 1},
    {"the others, the page on show left of the tab", RowCommand::CloseOtherPages, 6, 1, 4, kFirst, Focus::Field, false,
     true, Pages({L"Zero", L"Page number 4"}), L"Zero", Focus::Row, 1},
    {"the others, two of them kept", RowCommand::CloseOtherPages, 6, 2, 2,
     std::set<std::wstring>{L"Zero", L"One", L"Page number 4"}, Focus::Row, false, true,
     Pages({L"Zero", L"One", L"Two", L"Page number 4"}), L"Two", Focus::Row, 0},
    {"the others of a dozen, from the last", RowCommand::CloseOtherPages, 12, 11, 3, kFirst, Focus::Row, false, true,
     Pages({L"Zero", L"Page number 3"}), L"Page number 3", Focus::Row, 1},
    {"those to the right", RowCommand::ClosePagesToTheRight, 6, 1, 2, kNone, Focus::Field, false, true, kThree, L"One",
     Focus::Field, 0},
    {"those to the right, the page on show among them", RowCommand::ClosePagesToTheRight, 6, 5, 2, kNone, Focus::Row,
     false, true, kThree, L"Two", Focus::Row, 1},
    {"those to the right, one kept", RowCommand::ClosePagesToTheRight, 6, 0, 1,
     std::set<std::wstring>{L"Page number 3"}, Focus::Row, false, true, Pages({L"Zero", L"One", L"Page number 3"}),
     L"Zero", Focus::Row, 0},
    {"those to the right of a dozen, from the last", RowCommand::ClosePagesToTheRight, 12, 11, 3, kNone, Focus::Row,
     false, true, Pages({L"Zero", L"One", L"Two", L"Page number 3"}), L"Page number 3", Focus::Row, 1},
    {"none to the right of the last", RowCommand::ClosePagesToTheRight, 3, 2, 2, kNone, Focus::Row, false, false,
     kThree, L"Two", Focus::Row, 0},
    {"the others, not behind a modal dialog", RowCommand::CloseOtherPages, 6, 2, 2, kNone, Focus::Form, true, false,
     Pages({L"Zero", L"One", L"Two", L"Page number 3", L"Page number 4", L"Page number 5"}), L"Two", Focus::Form, 0},
    // Scrolling: the row moves, and nothing else.
    {"scrolled a tab", RowCommand::ScrollRight, 24, 1, -1, kNone, Focus::Field, false, true, kMany, L"One",
     Focus::Field, 0},
    {"scrolled to a tab", RowCommand::ScrollToTab, 24, 0, 20, kNone, Focus::Row, false, true, kMany, L"Zero",
     Focus::Row, 0},
    {"nothing to scroll to on the left", RowCommand::ScrollLeft, 24, 0, -1, kNone, Focus::Row, false, false, kMany,
     L"Zero", Focus::Row, 0},
};

// Makes a separate test of each record, with a new form for each, so no case sees the pages
// another one closed. The tests are numbered by position, which is why PrintTo gives the name.
INSTANTIATE_TEST_SUITE_P(Table, RowCommandEffects, testing::ValuesIn(kEffects));

// --- input path x gesture -> command ---------------------------------------------------------

// The commands a gesture ran, each with the place its page had before the
// gesture (-1: none; kLastFirst: the place the row starts from scrolled to
// its end).
struct Command {
  // What ran, whichever way it was reached; the way in is not recorded here.
  RowCommand command;
  // A place from before the gesture still tells which page was meant after that page has closed
  // and the others have moved up.
  int page = -1;
  // Lets two whole lists be compared, which makes the order and the number of commands part of the
  // check.
  bool operator==(const Command&) const = default;
};
// Differs from -1 and from every real place. The table is built before any row exists, and where
// the scrolled row starts depends on the layout, so the test puts the real place in later.
constexpr int kLastFirst = -2;

// Prints the command's name and the place in brackets, so that a failed comparison of two lists
// can be read.
void PrintTo(const Command& c, std::ostream* out) { *out << InfoOf(c.command).name << "(" << c.page << ")"; }

// Declared ahead because the two need each other: a case's action takes the fixture, and the
// fixture takes the case as its parameter.
class RowCommandPaths;
// One gesture from one starting state, with the commands it has to reach.
struct PathCase {
  // The way in, such as "keys" or "MSAA"; it is only printed.
  const char* path;
  const char* gesture;
  int pages;
  int active;
  Focus focus;
  // Makes the gesture. One that opens a menu has to call AnswerNextMenu first, or nothing would
  // close that menu.
  std::function<void(RowCommandPaths&)> act;
  // Everything that runs, in order. An empty list says the gesture must reach no command at all.
  std::vector<Command> expected;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.path << ": " << c.gesture; }

// Adds the ways in to the fixture: the mouse, MSAA and UI Automation. The helpers are public, and
// Layout and Strip are made public again, because the actions in the table are lambdas outside the
// class and could not call protected members.
class RowCommandPaths : public WithRowCommands, public testing::WithParamInterface<PathCase> {
 public:
  using WithRowCommands::Layout;
  using WithRowCommands::Strip;

  // Gives the accessible object back while the row it speaks for still exists; the base then
  // destroys the form.
  void TearDown() override {
    if (accessible_) accessible_->Release();
    accessible_ = nullptr;
    WithRowCommands::TearDown();
  }

  // The mouse.
  void Click(RECT part) { ClickAt(Strip(), Centre(part)); }
  RECT TabCaption(int tab) { return Layout().Tab(tab).caption; }
  // Takes two tabs so that a case can press on one and let go over another. Both points come from
  // the layout as it is before the press.
  void MiddleClick(int pressed, int released) {
    Press(Strip(), Centre(TabCaption(pressed)), Centre(TabCaption(released)), MouseButton::Middle);
  }
  // Sends the message that a right click ends in, without the click itself. Its position is in
  // screen coordinates, hence the conversion. The menu may run its loop inside this call, so the
  // answer has to be arranged before it.
  void RightClick(int tab) {
    POINT at = Centre(TabCaption(tab));
    ClientToScreen(Strip().Handle(), &at);
    SendMessageW(Strip().Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Strip().Handle()), MAKELPARAM(at.x, at.y));
  }
  // A negative turn is towards the user. One notch, WHEEL_DELTA, has to give exactly one
  // ScrollRight. The position is in screen coordinates here too.
  void WheelTowardsTheUser() {
    POINT over = Centre(Layout().tabsArea);
    ClientToScreen(Strip().Handle(), &over);
    SendMessageW(Strip().Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(over.x, over.y));
  }

  // MSAA.
  IAccessible& Accessible() {
    // Asked for once and kept, so a case that calls this twice uses one object; TearDown releases
    // it.
    if (!accessible_) {
      EXPECT_EQ(AccessibleObjectFromWindow(Strip().Handle(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&accessible_)),
                S_OK);
    }
    return *accessible_;
  }
  // The nth button's MSAA child, from 1: after the tabs, the buttons the row
  // shows as the screen shows them (the arrows and the list's button, while
  // it scrolls, then the close button).
  long ButtonChild(int nth) const { return form->Pages->PageCount() + nth; }

  // UI Automation.
  template <class Pattern>
  Ref<Pattern> PatternOf(Target target, PATTERNID id) {
    const Ref<IRawElementProviderSimple> element = Element(Strip(), target);
    IUnknown* provider = nullptr;
    EXPECT_EQ(element->GetPatternProvider(id, &provider), S_OK);
    // Holds the provider while As asks it for the pattern's own interface.
    const Ref<IUnknown> unknown(provider);
    return As<Pattern>(provider);
  }

 private:
  // Null until a case first uses MSAA. The fixture owns the reference.
  IAccessible* accessible_ = nullptr;
};

// Makes the gesture, lets the loop turn and compares the commands that were traced with those
// expected. It looks only at which command was reached and for which page; what a command then
// does is the other table's matter.
TEST_P(RowCommandPaths, ReachTheCommandOnThePageTheyName) {
  const PathCase& c = GetParam();
  Prepare(c.pages, c.active, c.focus);
  // Read before the gesture, from the row with all its pages in place.
  const int lastFirst = Layout().maxFirst;
  // Made after Prepare, so that nothing the set-up does gets into the list.
  const RowCommandTrace trace;
  c.act(*this);
  // What a client asked for runs at the next turn of the loop.
  Pump();
  EXPECT_TRUE(testing_support::NothingPending()) << "a menu the gesture should have opened never showed";
  std::vector<Command> ran;
  // Pages become places by address alone, so a page the command has just destroyed is still found:
  // middle-clicking tab 1 gives ClosePage with 1, though that page is gone.
  for (const RowCommandTrace::Ran& r : trace.Runs()) ran.push_back({r.command, PlaceBefore(r.page)});
  // A copy, since the record itself is constant and kLastFirst has to be replaced.
  std::vector<Command> expected = c.expected;
  for (Command& e : expected) {
    if (e.page == kLastFirst) e.page = lastFirst;
  }
  EXPECT_EQ(ran, expected);
}

using C = RowCommand;
using P = RowCommandPaths;
constexpr int kScrolls = 23;  // pages enough for the row to scroll

// Most cases act on a page other than the active one, or start at an end of the row, so that a
// command reaching the wrong page shows. "Ctrl+Shift+Tab from the first page" starts at 0 of three
// and has to wrap round to 2, while "the left arrow at the first tab" does not wrap and runs
// nothing.
const PathCase kPaths[] = {
    // The mouse.
    {"mouse", "left button on a tab", 3, 0, Focus::Row, [](P& t) { t.Click(t.TabCaption(2)); }, {{C::ActivatePage, 2}}},
    {"mouse",
     "the row's close button",
     3,
     2,
     Focus::Row,
     [](P& t) { t.Click(t.Layout().rowClose); },
     {{C::CloseActivePage, 2}}},
    {"mouse",
     "the active tab's close button",
     3,
     1,
     Focus::Field,
     [](P& t) { t.Click(t.Layout().activeClose); },
     {{C::CloseActivePage, 1}}},
    {"mouse",
     "the middle button on a tab in the background",
     3,
     2,
     Focus::Row,
     [](P& t) { t.MiddleClick(1, 1); },
     {{C::ClosePage, 1}}},
    {"mouse", "the middle button let go over another tab", 3, 2, Focus::Row, [](P& t) { t.MiddleClick(1, 0); }, {}},
    {"mouse", "an arrow", kScrolls, 0, Focus::Row, [](P& t) { t.Click(t.Layout().scrollRight); }, {{C::ScrollRight}}},
    {"mouse",
     "the wheel over the row",
     kScrolls,
     0,
     Focus::Row,
     [](P& t) { t.WheelTowardsTheUser(); },
     {{C::ScrollRight}}},
    {"mouse",
     "the list's button",
     kScrolls,
     0,
     Focus::Row,
     [](P& t) {
       // Escape closes the list without a choice, so ShowPageList stays the only command.
       AnswerNextMenu({VK_ESCAPE});
       t.Click(t.Layout().pageList);
     },
     {{C::ShowPageList}}},
    {"menu",
     "a page chosen from the list",
     kScrolls,
     0,
     Focus::Row,
     [](P& t) {
       // End goes to the last item and Return chooses it: with 23 pages that is place 22. Opening
       // the list and choosing from it are two commands.
       AnswerNextMenu({VK_END, VK_RETURN});
       t.Click(t.Layout().pageList);
     },
     {{C::ShowPageList}, {C::ActivatePage, kScrolls - 1}}},
    {"menu",
     "a tab's Close",
     3,
     2,
     Focus::Row,
     [](P& t) {
       // The letter is the item's access key. Tab 1 is clicked while page 2 is on show, so the
       // command has to take the page from the menu's tab and not from the active one.
       AnswerNextMenu({'C'});
       t.RightClick(1);
     },
     {{C::ShowTabMenu, 1}, {C::ClosePage, 1}}},
    {"menu",
     "a tab's Close other pages",
     4,
     2,
     Focus::Row,
     [](P& t) {
       // Here too the tab clicked, 1, is not the active page, 2: the page named is the one to be
       // kept.
       AnswerNextMenu({'O'});
       t.RightClick(1);
     },
     {{C::ShowTabMenu, 1}, {C::CloseOtherPages, 1}}},
    {"menu",
     "a tab's Close pages to the right",
     4,
     0,
     Focus::Row,
     [](P& t) {
       // Page 0 is on show, and the command still has to name tab 1, from which "the right" is
       // counted.
       AnswerNextMenu({'R'});
       t.RightClick(1);
     },
     {{C::ShowTabMenu, 1}, {C::ClosePagesToTheRight, 1}}},
    // The keys: anywhere in the window, and on the row.
    {"keys", "Ctrl+Tab", 3, 0, Focus::Form, [](P&) { PressKey(VK_TAB, true); }, {{C::ActivatePage, 1}}},
    {"keys",
     "Ctrl+Shift+Tab from the first page",
     3,
     0,
     Focus::Form,
     [](P&) { PressKey(VK_TAB, true, true); },
     {{C::ActivatePage, 2}}},
    {"keys",
     "Ctrl+PgDn from the last page",
     3,
     2,
     Focus::Row,
     [](P&) { PressKey(VK_NEXT, true); },
     {{C::ActivatePage, 0}}},
    {"keys", "Ctrl+PgUp", 3, 1, Focus::Field, [](P&) { PressKey(VK_PRIOR, true); }, {{C::ActivatePage, 0}}},
    {"keys",
     "Ctrl+Tab from the last page",
     3,
     2,
     Focus::Form,
     [](P&) { PressKey(VK_TAB, true); },
     {{C::ActivatePage, 0}}},
    {"keys",
     "Ctrl+Tab with no page active",
     3,
     -1,
     Focus::Form,
     [](P&) { PressKey(VK_TAB, true); },
     {{C::ActivatePage, 0}}},
    {"keys", "Ctrl+Shift+Tab", 3, 1, Focus::Form, [](P&) { PressKey(VK_TAB, true, true); }, {{C::ActivatePage, 0}}},
    {"keys", "Ctrl+PgDn", 3, 1, Focus::Form, [](P&) { PressKey(VK_NEXT, true); }, {{C::ActivatePage, 2}}},
    {"keys",
     "Ctrl+PgUp from the first page",
     3,
     0,
     Focus::Form,
     [](P&) { PressKey(VK_PRIOR, true); },
     {{C::ActivatePage, 2}}},
    {"keys", "Ctrl+1", 3, 2, Focus::Form, [](P&) { PressKey('1', true); }, {{C::ActivatePage, 0}}},
    {"keys", "Ctrl+4 with three pages: none", 3, 1, Focus::Form, [](P&) { PressKey('4', true); }, {}},
    {"keys", "Ctrl+Shift+1 is no key of the row's", 3, 2, Focus::Form, [](P&) { PressKey('1', true, true); }, {}},
    {"keys", "Ctrl+2", 3, 0, Focus::Form, [](P&) { PressKey('2', true); }, {{C::ActivatePage, 1}}},
    {"keys",
     "Ctrl+3 on the number pad",
     3,
     0,
     Focus::Form,
     [](P&) { PressKey(VK_NUMPAD3, true); },
     {{C::ActivatePage, 2}}},
    {"keys",
     "Ctrl+8: the eighth of a dozen pages",
     12,
     0,
     Focus::Form,
     [](P&) { PressKey('8', true); },
     {{C::ActivatePage, 7}}},
    {"keys",
     "Ctrl+9: the last of a dozen pages",
     12,
     0,
     Focus::Form,
     [](P&) { PressKey('9', true); },
     {{C::ActivatePage, 11}}},
    {"keys",
     "Ctrl+9 on the number pad",
     12,
     0,
     Focus::Row,
     [](P&) { PressKey(VK_NUMPAD9, true); },
     {{C::ActivatePage, 11}}},
    {"keys", "Ctrl+8 with three pages: none", 3, 0, Focus::Form, [](P&) { PressKey('8', true); }, {}},
    {"keys", "Ctrl+F4", 3, 2, Focus::Row, [](P&) { PressKey(VK_F4, true); }, {{C::CloseActivePage, 2}}},
    {"keys", "Ctrl+W in a field", 3, 1, Focus::Field, [](P&) { PressKey('W', true); }, {{C::CloseActivePage, 1}}},
    {"keys",
     "Ctrl+Shift+A in a field",
     3,
     1,
     Focus::Field,
     [](P&) {
       // The menu opens while Ctrl and Shift count as held; AnswerNextMenu clears them before it
       // presses Escape.
       AnswerNextMenu({VK_ESCAPE});
       PressKey('A', true, true);
     },
     {{C::ShowPageList}}},
    {"keys", "the right arrow on the row", 3, 0, Focus::Row, [](P&) { PressKey(VK_RIGHT); }, {{C::FocusTab, 1}}},
    {"keys", "the left arrow at the first tab", 3, 0, Focus::Row, [](P&) { PressKey(VK_LEFT); }, {}},
    {"keys", "Home", 3, 2, Focus::Row, [](P&) { PressKey(VK_HOME); }, {{C::FocusTab, 0}}},
    {"keys", "End", 3, 0, Focus::Row, [](P&) { PressKey(VK_END); }, {{C::FocusTab, 2}}},
    {"keys", "the right arrow in a field is the field's", 3, 1, Focus::Field, [](P&) { PressKey(VK_RIGHT); }, {}},
    {"keys",
     "Shift+F10 on the row",
     3,
     1,
     Focus::Row,
     [](P&) {
       // A menu asked for by key has no tab under a pointer, so it is the active tab's, here place
       // 1.
       AnswerNextMenu({VK_ESCAPE});
       PressKey(VK_F10, false, true);
     },
     {{C::ShowTabMenu, 1}}},
    {"keys",
     "the Menu key on the row",
     3,
     2,
     Focus::Row,
     [](P&) {
       // The same as Shift+F10, with page 2 active to show that the place follows the active tab.
       AnswerNextMenu({VK_ESCAPE});
       PressKey(VK_APPS);
     },
     {{C::ShowTabMenu, 2}}},
    // MSAA.
    {"MSAA",
     "a tab's default action",
     3,
     0,
     Focus::Row,
     [](P& t) { EXPECT_EQ(t.Accessible().accDoDefaultAction(ChildId(3)), S_OK); },
     {{C::ActivatePage, 2}}},
    {"MSAA",
     "the close button's default action",
     3,
     2,
     Focus::Row,
     [](P& t) { EXPECT_EQ(t.Accessible().accDoDefaultAction(ChildId(t.ButtonChild(1))), S_OK); },
     {{C::CloseActivePage, 2}}},
    {"MSAA",
     "an arrow's default action",
     kScrolls,
     0,
     Focus::Row,
     [](P& t) { EXPECT_EQ(t.Accessible().accDoDefaultAction(ChildId(t.ButtonChild(2))), S_OK); },
     {{C::ScrollRight}}},
    {"MSAA",
     "the list button's default action",
     kScrolls,
     0,
     Focus::Row,
     [](P& t) {
       // Child numbers start at 1 and the tabs come first: with 23 tabs the left arrow is 24, the
       // right arrow 25 and the list's button 26, which is ButtonChild(3).
       AnswerNextMenu({VK_ESCAPE});
       EXPECT_EQ(t.Accessible().accDoDefaultAction(ChildId(t.ButtonChild(3))), S_OK);
     },
     {{C::ShowPageList}}},
    {"MSAA",
     "a tab selected",
     3,
     0,
     Focus::Form,
     [](P& t) { EXPECT_EQ(t.Accessible().accSelect(SELFLAG_TAKESELECTION, ChildId(2)), S_OK); },
     {{C::ActivatePage, 1}}},
    {"MSAA",
     "a tab given the focus",
     3,
     0,
     Focus::Form,
     [](P& t) { EXPECT_EQ(t.Accessible().accSelect(SELFLAG_TAKEFOCUS, ChildId(3)), S_OK); },
     {{C::FocusTab, 2}}},
    // UI Automation.
    {"UI Automation",
     "Select on a tab",
     3,
     0,
     Focus::Form,
     [](P& t) {
       // Targets count tabs from 0, whereas MSAA children count from 1: place 2 here is the tab
       // that ChildId(3) names above.
       EXPECT_EQ(t.PatternOf<uia::ISelectionItemProvider>({RowPart::Tab, 2}, UIA_SelectionItemPatternId)->Select(),
                 S_OK);
     },
     {{C::ActivatePage, 2}}},
    {"UI Automation",
     "SetFocus on a tab",
     3,
     0,
     Focus::Form,
     [](P& t) {
       // SetFocus belongs to the element and not to a pattern, so the element itself is asked for
       // its fragment interface.
       EXPECT_EQ(As<IRawElementProviderFragment>(Element(t.Strip(), {RowPart::Tab, 2}).Get())->SetFocus(), S_OK);
     },
     {{C::FocusTab, 2}}},
    {"UI Automation",
     "Invoke on the close button",
     3,
     2,
     Focus::Row,
     [](P& t) {
       // The part names no page. The command has to carry the one that was active when it was
       // asked for, place 2.
       EXPECT_EQ(t.PatternOf<uia::IInvokeProvider>({RowPart::RowClose}, UIA_InvokePatternId)->Invoke(), S_OK);
     },
     {{C::CloseActivePage, 2}}},
    {"UI Automation",
     "Invoke on the active tab's close button",
     3,
     1,
     Focus::Row,
     [](P& t) {
       // A different button from the row's own, but the same command, for the active page at place
       // 1.
       EXPECT_EQ(t.PatternOf<uia::IInvokeProvider>({RowPart::ActiveClose}, UIA_InvokePatternId)->Invoke(), S_OK);
     },
     {{C::CloseActivePage, 1}}},
    {"UI Automation",
     "Invoke on an arrow",
     kScrolls,
     0,
     Focus::Row,
     [](P& t) {
       // Scrolling by an arrow names no page, so the expected place is the default, -1.
       EXPECT_EQ(t.PatternOf<uia::IInvokeProvider>({RowPart::ScrollRight}, UIA_InvokePatternId)->Invoke(), S_OK);
     },
     {{C::ScrollRight}}},
    {"UI Automation",
     "Expand on the list's button",
     kScrolls,
     0,
     Focus::Row,
     [](P& t) {
       // The answer is arranged before Expand, as for a click, and waits until the menu is on the
       // screen, whichever turn of the loop opens it.
       AnswerNextMenu({VK_ESCAPE});
       EXPECT_EQ(t.PatternOf<uia::IExpandCollapseProvider>({RowPart::PageList}, UIA_ExpandCollapsePatternId)->Expand(),
                 S_OK);
     },
     {{C::ShowPageList}}},
    {"UI Automation",
     "ScrollIntoView on a tab",
     kScrolls,
     0,
     Focus::Row,
     [](P& t) {
       // Bringing a tab into view is ShowTab with that tab's place, 22. The two scrolling cases
       // below give ScrollToTab instead, with the tab the row is to start from.
       EXPECT_EQ(t.PatternOf<uia::IScrollItemProvider>({RowPart::Tab, kScrolls - 1}, UIA_ScrollItemPatternId)
                     ->ScrollIntoView(),
                 S_OK);
     },
     {{C::ShowTab, kScrolls - 1}}},
    {"UI Automation",
     "Scroll by a small step",
     kScrolls,
     0,
     Focus::Row,
     [](P& t) {
       // The first amount is the horizontal one. From a row that starts at tab 0, one small step
       // makes tab 1 the first.
       EXPECT_EQ(t.PatternOf<uia::IScrollProvider>({RowPart::Row}, UIA_ScrollPatternId)
                     ->Scroll(uia::ScrollAmount_SmallIncrement, uia::ScrollAmount_NoAmount),
                 S_OK);
     },
     {{C::ScrollToTab, 1}}},
    {"UI Automation",
     "SetScrollPercent to the end",
     kScrolls,
     0,
     Focus::Row,
     [](P& t) {
       // 100 per cent across is the furthest the row scrolls, so the place expected is maxFirst
       // and not the last tab. The second argument leaves the vertical direction alone.
       EXPECT_EQ(t.PatternOf<uia::IScrollProvider>({RowPart::Row}, UIA_ScrollPatternId)
                     ->SetScrollPercent(100, uia::kScrollPatternNoScroll),
                 S_OK);
     },
     {{C::ScrollToTab, kLastFirst}}},
};

// Comes after the table it copies; as with the effects, each record is a test with its own form.
INSTANTIATE_TEST_SUITE_P(Table, RowCommandPaths, testing::ValuesIn(kPaths));

// --- a page that goes between a gesture and its command ----------------------------------------

using RowCommandTargets = WithRowCommands;

// The middle button closes the page it was pressed on: a page that went while
// it was held (Ctrl+W) takes the press with it, and the page that has moved
// under the pointer since stays.
TEST_F(RowCommandTargets, AMiddleButtonLetGoAfterItsPageWentClosesNothing) {
  Prepare(4, 2, Focus::Row);
  // Kept for the press and the release alike, so the pointer stays still while the tabs move under
  // it.
  const POINT at = Centre(Layout().Tab(2).caption);
  const HWND row = Strip().Handle();
  SendMessageW(row, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  // Press and release are sent one by one, not through MiddleClick, since the page has to go in
  // between.
  SendMessageW(row, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(at.x, at.y));
  // Closes the active page, "Two", the very one the button is held on; "Page number 3" moves up to
  // place 2.
  PressKey('W', true);
  ASSERT_EQ(Captions(), Pages({L"Zero", L"One", L"Page number 3"}));
  // Without a tab at that point the release would hit nothing, and the test would pass without
  // proving anything.
  ASSERT_EQ(PartRef(HitTest(Strip().Metrics(), Layout(), at)).tab, 2) << "another tab is under the pointer now";
  SendMessageW(row, WM_MBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  Pump();
  EXPECT_EQ(Captions(), Pages({L"Zero", L"One", L"Page number 3"}));
}

// A client's request waits for the next turn of the loop, for the page it
// named: a page switch meanwhile does not turn it on another page, and a
// page gone meanwhile takes it along.
TEST_F(RowCommandTargets, AClientsCloseActsOnThePageItNamedOrOnNone) {
  Prepare(4, 2, Focus::Row);
  IAccessible* accessible = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(Strip().Handle(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&accessible)),
            S_OK);
  // The children are the four tabs, 1 to 4, and then the close button, 5; this counts on a row of
  // four pages having no arrows.
  const long closeButton = form->Pages->PageCount() + 1;
  // Asked for with "Two" on show; "One" comes forward before it runs.
  ASSERT_EQ(accessible->accDoDefaultAction(ChildId(closeButton)), S_OK);
  // No turn of the loop comes between the request and this switch. If the request looked for the
  // active page only when it ran, it would close "One".
  form->Pages->SetActivePageIndex(1);
  Pump();
  EXPECT_EQ(Captions(), Pages({L"Zero", L"One", L"Page number 3"})) << "the page the button named went";
  EXPECT_EQ(ActiveCaption(), L"One");

  // Asked for with "One" on show; "One" goes another way before it runs.
  const Ref<IRawElementProviderSimple> close = Element(Strip(), {RowPart::RowClose});
  // Both requests now waiting name "One": the close button because that page is on show, and child
  // 2 because it is the second tab.
  ASSERT_EQ(As<uia::IInvokeProvider>(close.Get())->Invoke(), S_OK);
  ASSERT_EQ(accessible->accDoDefaultAction(ChildId(2)), S_OK) << "and a tab asked to come forward";
  // Closes "One" at once, ahead of the waiting requests, and "Zero" comes forward.
  form->Pages->CloseActivePage();
  ASSERT_EQ(Captions(), Pages({L"Zero", L"Page number 3"}));
  Pump();
  EXPECT_EQ(Captions(), Pages({L"Zero", L"Page number 3"})) << "nothing else closed";
  // Had the second request kept the place and not the page, "Page number 3", now the second tab,
  // would have come forward.
  EXPECT_EQ(ActiveCaption(), L"Zero");
  // Gives back the reference that AccessibleObjectFromWindow handed out.
  accessible->Release();
}

// A handler of OnChange that lets the row paint while a page closes finds
// the row without the closing page's tab: nothing reads a page that is going.
TEST_F(RowCommandTargets, AHandlerThatPaintsWhileAPageClosesFindsTheRowWhole) {
  // The last of four pages is active, so closing it brings "Two" forward and runs OnChange in the
  // middle of the close.
  Prepare(4, 3, Focus::Row);
  std::vector<std::wstring> errors;
  // An error thrown while a message is handled goes to this handler and not to the test, so it is
  // collected here and compared at the end.
  Application->OnException = [&errors](const std::exception_ptr& error) { errors.push_back(ExceptionMessage(error)); };
  // Replaces the counter that Prepare set. UpdateWindow paints at once, but only if part of the
  // window is marked as out of date, so the row is invalidated first. The painting thus happens
  // inside the close and not after it.
  form->Pages->OnChange = [this](TObject*) {
    InvalidateRect(Strip().Handle(), nullptr, FALSE);
    UpdateWindow(Strip().Handle());
  };
  form->Pages->CloseActivePage();
  Pump();
  // Application outlives this test, and the handler refers to the local list, so it has to be
  // taken off before the list goes.
  Application->OnException = nullptr;
  EXPECT_EQ(errors, std::vector<std::wstring>{});
  EXPECT_EQ(Captions(), kThree);
}

// The table of commands checks itself: the real one has no fault, and each
// kind of fault a new record could bring in is found in a doctored copy.
TEST(RowCommandTable, HasAWholeRecordForEachCommandAndDistinctAccessKeys) {
  // Stops the test on failure, because each copy below starts from the real table and must hold no
  // fault but its own.
  ASSERT_EQ(CommandTableFault(CommandTable(), kRowCommandCount), nullptr);
  // A record's place in the table is its command's value, so this finds the record to change.
  const auto at = [](RowCommand command) { return static_cast<size_t>(command); };
  const struct {
    const char* doctored;
    // Spoils one thing in a copy of the table.
    std::function<void(std::vector<RowCommandInfo>&)> doctor;
    // The exact text expected, so a copy turned down for some other reason fails the case.
    const char* fault;
  } cases[] = {
      {"a record left out", [](auto& t) { t.pop_back(); }, "not a record for each command"},
      {"two records swapped",
       [&](auto& t) { std::swap(t[at(RowCommand::ScrollLeft)], t[at(RowCommand::ScrollRight)]); },
       "a record out of its place"},
      {"no runner", [&](auto& t) { t[at(RowCommand::ShowTab)].run = nullptr; },
       "a record without a name, a test of availability or a runner"},
      {"no test of availability", [&](auto& t) { t[at(RowCommand::FocusTab)].available = nullptr; },
       "a record without a name, a test of availability or a runner"},
      {"no Chinese", [&](auto& t) { t[at(RowCommand::ScrollLeft)].words.chinese = nullptr; },
       "words in one language only"},
      {"no English for a page", [&](auto& t) { t[at(RowCommand::CloseActivePage)].wordsForPage.english = nullptr; },
       "words in one language only"},
      {"closing pages unsaid", [&](auto& t) { t[at(RowCommand::CloseOtherPages)].changes = kChangesActivePage; },
       "a command that closes pages and does not say so"},
      {"a menu item without a key",
       [&](auto& t) {
         // The English words have lost their mark while the Chinese ones keep theirs: one language
         // without a key is enough for a fault.
         t[at(RowCommand::ClosePage)].words = {L"Close", L"关闭(&C)"};
       },
       "a menu item without words or an access key"},
      {"a menu item without words", [&](auto& t) { t[at(RowCommand::ScrollToTab)].inTabMenu = true; },
       "a menu item without words or an access key"},
      {"two items with one key",
       [&](auto& t) {
         // The English key becomes C, which the item Close has already.
         t[at(RowCommand::CloseOtherPages)].words = {L"&Close others", L"关闭其他页面(&O)"};
       },
       "two items of the tab menu with one access key"},
      {"two items with one key, in Chinese, whatever the case",
       [&](auto& t) {
         // The English key stays R, so the clash can only be in the Chinese words, where a small o
         // has to count as the same key as O.
         t[at(RowCommand::ClosePagesToTheRight)].words = {L"Close pages to the &right", L"关闭右侧(&o)"};
       },
       "two items of the tab menu with one access key"},
  };
  for (const auto& c : cases) {
    // A new copy for each case, so that no fault carries over to the next and the real table stays
    // as it is.
    std::vector<RowCommandInfo> table(CommandTable(), CommandTable() + kRowCommandCount);
    c.doctor(table);
    const char* fault = CommandTableFault(table.data(), table.size());
    // Compares the texts themselves; a null result, which means no fault was found, fails the case
    // too.
    EXPECT_STREQ(fault, c.fault) << c.doctored;
  }
}

}  // namespace
}  // namespace tabs_test
