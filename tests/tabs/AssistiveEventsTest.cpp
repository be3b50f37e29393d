// What assistive technology hears of the tab row: for each change a user
// makes, the MSAA events a listener outside the row's code hears (a WinEvent
// hook, as screen readers listen) and the UI Automation events the row
// raises, each in order. A screen reader announces every event it hears, so
// each change is told once, after it has settled: one focus event for one
// key, on the tab the key went to.

#include <windows.h>

#include <oleacc.h>

#include <functional>
#include <string>
#include <vector>

#include "AssistiveClients.h"
#include "HostForm.h"
#include "RowWords.h"
#include "tabs/UiaCore.h"
#include "tests/support/Pump.h"

namespace tabs_test {
namespace {

using testing_support::Centre;
using testing_support::ClickAt;
using testing_support::PressKey;
using testing_support::Pump;

// The MSAA events of the row's window, as a WinEvent hook out of the row's
// context hears them, written "kind child".
class WinEventListener {
 public:
  // The hook's callback carries no pointer to an object, so the listener registers itself in a
  // static. The one before it is remembered and put back by the destructor, so listeners have to
  // end in the reverse of the order they began in.
  explicit WinEventListener(HWND row) : row_(row), previous_(current) {
    current = this;
    // Listens to this process only, on all its threads. Out of context means that events are
    // queued to this thread and reach Heard only while it handles messages.
    hook_ = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &Heard, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    EXPECT_NE(hook_, nullptr);
  }
  // A copy would remove the same hook a second time and leave current pointing at the wrong
  // object.
  WinEventListener(const WinEventListener&) = delete;
  WinEventListener& operator=(const WinEventListener&) = delete;
  ~WinEventListener() {
    if (hook_) UnhookWinEvent(hook_);
    current = previous_;
  }
  const std::vector<std::string>& Heard() const { return heard_; }
  void Clear() { heard_.clear(); }

 private:
  // Names the events the tables compare. Null makes the caller drop the others.
  static const char* KindOf(DWORD event) {
    switch (event) {
      case EVENT_OBJECT_FOCUS: return "focus";
      case EVENT_OBJECT_SELECTION: return "selection";
      case EVENT_OBJECT_CREATE: return "create";
      case EVENT_OBJECT_DESTROY: return "destroy";
      case EVENT_OBJECT_REORDER: return "reorder";
      case EVENT_OBJECT_NAMECHANGE: return "name";
      case EVENT_OBJECT_STATECHANGE: return "state";
      default: return nullptr;  // the system's own (shown, moved, ...)
    }
  }
  static void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    // Keeps to the row's own window and its client object, which leaves out events about the
    // window itself or other controls. Child 0 in the written text is the row.
    if (!current || window != current->row_ || object != OBJID_CLIENT) return;
    if (const char* kind = KindOf(event)) current->heard_.push_back(std::string(kind) + " " + std::to_string(child));
  }

  static inline WinEventListener* current = nullptr;
  HWND row_;
  WinEventListener* previous_;
  HWINEVENTHOOK hook_ = nullptr;
  std::vector<std::string> heard_;
};

// A name as the table writes it: in English, whatever language the run
// speaks, so that one table serves every run.
std::string Narrow(const std::wstring& name) {
  std::wstring text = name;
  // Without a list of words for the run, the name is kept as it is and only narrowed below.
  if (const RowWords* words = WordsOfThisRun()) {
    const std::wstring before = words->closeBefore;
    const std::wstring after = words->closeAfter;
    if (text == words->row) text = L"Pages";
    if (text == words->allPages) text = L"All pages";
    // The name has to be longer than both parts together, so that a caption remains between them.
    // With 6 characters before and 2 after, a name of 11 keeps the 3 in the middle.
    if (text.size() > before.size() + after.size() && text.starts_with(before) && text.ends_with(after)) {
      text = L"Close " + text.substr(before.size(), text.size() - before.size() - after.size());
    }
  }
  std::string narrow;
  // Characters outside ASCII become question marks, so an untranslated name shows up as a mismatch
  // in plain text.
  for (const wchar_t c : text) narrow += c < 128 ? static_cast<char>(c) : '?';
  return narrow;
}

// A value as the table writes it. Anything that is no flag, number or text becomes a dash, as in
// "Name Uno: - > Uno".
std::string Written(const VARIANT& v) {
  switch (v.vt) {
    case VT_BOOL: return v.boolVal ? "true" : "false";
    case VT_I4: return std::to_string(v.lVal);
    case VT_BSTR: return Narrow(v.bstrVal);
    default: return "-";
  }
}

// The UI Automation events the row raised, written "kind element" (and a
// property's old and new value).
std::vector<std::string> Written(const uia::RaisedEventLog& log) {
  std::vector<std::string> written;
  for (const uia::RaisedEventLog::Raised& r : log.Events()) {
    const std::string on = Narrow(r.element);
    switch (r.kind) {
      case uia::RaisedEventLog::Raised::Kind::Event:
        // An event without a word here keeps its number, so an unexpected one still appears in the
        // list and fails the comparison.
        written.push_back(r.id == uia::kSelectionItemElementSelectedEventId ? "selected " + on
                          : r.id == uia::kAutomationFocusChangedEventId     ? "focus " + on
                          : r.id == uia::kInvokeInvokedEventId              ? "invoked " + on
                                                                            : "event " + std::to_string(r.id));
        break;
      case uia::RaisedEventLog::Raised::Kind::Property: {
        const char* name = r.id == UIA_SelectionItemIsSelectedPropertyId             ? "IsSelected"
                           : r.id == UIA_IsEnabledPropertyId                         ? "IsEnabled"
                           : r.id == UIA_NamePropertyId                              ? "Name"
                           : r.id == UIA_ExpandCollapseExpandCollapseStatePropertyId ? "ExpandCollapseState"
                                                                                     : "property";
        // The old and new values are both written, so a change told with a stale value does not
        // match either.
        written.push_back(std::string(name) + " " + on + ": " + Written(r.before) + " > " + Written(r.after));
        break;
      }
      case uia::RaisedEventLog::Raised::Kind::Structure: {
        // Only the added child is named itself. The other kinds name the parent, since a removed
        // child can no longer be asked.
        const char* change = r.id == uia::StructureChangeType_ChildAdded            ? "added "
                             : r.id == uia::StructureChangeType_ChildRemoved        ? "removed from "
                             : r.id == uia::StructureChangeType_ChildrenBulkAdded   ? "many added to "
                             : r.id == uia::StructureChangeType_ChildrenBulkRemoved ? "many removed from "
                                                                                    : "structure ";
        written.push_back(change + on);
        break;
      }
    }
  }
  return written;
}

// Where the focus starts.
enum class Focus { Row, Field, Form };

// Declared ahead because the two types need each other: a case holds a function that takes the
// fixture, and the fixture has the case as its parameter.
class AssistiveEvents;
// One change and what must be heard of it. The number of pages is the total, active counts from
// zero, and both lists are compared whole, so order, repeats and extra events matter.
struct EventCase {
  const char* change;
  int pages;
  int active;
  Focus focus;
  std::function<void(AssistiveEvents&)> make;
  std::vector<std::string> msaa;
  std::vector<std::string> automation;
};

void PrintTo(const EventCase& c, std::ostream* out) { *out << c.change; }

// The table's functions are not members, so what they use of the form is made public here.
class AssistiveEvents : public WithHostForm, public testing::WithParamInterface<EventCase> {
 public:
  using WithHostForm::Layout;
  using WithHostForm::Strip;
  THostForm& Form() { return *form; }
  void ClickTab(int tab) { ClickAt(Strip(), Centre(Layout().Tab(tab).caption)); }
};

TEST_P(AssistiveEvents, AreToldOnceTheChangeHasSettled) {
  const EventCase& c = GetParam();
  // The form starts with three pages, so 30 adds 27 and 3 adds none.
  AddPages(c.pages - 3);
  form->Pages->SetActivePageIndex(c.active);
  switch (c.focus) {
    case Focus::Row: Strip().SetFocus(); break;
    case Focus::Field: form->Edit1->SetFocus(); break;
    case Focus::Form: SetFocus(form->Handle()); break;
  }
  // A client has asked for the row's element: the row raises UI Automation's events.
  ASSERT_NE(Strip().AutomationElement(), nullptr);
  // Lets the setup's own events go by before anyone listens.
  Pump();
  WinEventListener msaa(Strip().Handle());
  uia::RaisedEventLog automation;
  // What the new hook still hears of the setup is delivered here and thrown away, so the list
  // begins with the change itself.
  Pump();
  msaa.Clear();
  // The first pump afterwards runs work the change has queued. The wait that follows gives the
  // hook's events time to arrive.
  c.make(*this);
  Pump();
  // Out of context, the hook hears what was told once this thread's queue comes round.
  testing_support::PumpFor(50);
  EXPECT_EQ(msaa.Heard(), c.msaa) << "MSAA";
  EXPECT_EQ(Written(automation), c.automation) << "UI Automation";
}

using A = AssistiveEvents;
using S = std::vector<std::string>;

// In the MSAA lists tab n counting from zero is child n + 1, and the close button follows the
// tabs. Closing the last of three pages thus gives "destroy 3", then "name 3" for the button that
// moved up from 4, then "selection 2". The page added in the background has no caption when it is
// announced, hence "added " with nothing after it.
const EventCase kEvents[] = {
    {"the right arrow on the row", 3, 0, Focus::Row, [](A&) { PressKey(VK_RIGHT); },
     S{"name 4", "selection 2", "focus 2"},
     S{"Name Close One: Close Zero > Close One", "Name Close One: Close Zero > Close One",
       "IsSelected Zero: true > false", "selected One", "IsSelected One: false > true", "focus One"}},
    {"a click on a tab with a field: the field takes the focus", 3, 0, Focus::Row, [](A& t) { t.ClickTab(1); },
     S{"name 4", "selection 2"},
     S{"Name Close One: Close Zero > Close One", "Name Close One: Close Zero > Close One",
       "IsSelected Zero: true > false", "selected One", "IsSelected One: false > true"}},
    {"Ctrl+Shift+Tab from a field to an empty page: the row takes the focus", 3, 1, Focus::Field,
     [](A&) { PressKey(VK_TAB, true, true); }, S{"focus 0", "name 4", "selection 1", "focus 1"},
     S{"Name Close Zero: Close One > Close Zero", "Name Close Zero: Close One > Close Zero",
       "IsSelected One: true > false", "selected Zero", "IsSelected Zero: false > true", "focus Zero"}},
    {"Ctrl+W on the row", 3, 2, Focus::Row, [](A&) { PressKey('W', true); }, S{"destroy 3", "name 3", "selection 2"},
     S{"removed from Pages", "Name Close One: Close Two > Close One", "Name Close One: Close Two > Close One",
       "selected One", "IsSelected One: false > true"}},
    {"Close other pages from a tab's menu", 6, 4, Focus::Row,
     [](A& t) {
       // The answer is arranged first, because the menu holds the sending call until it has been
       // closed.
       AnswerNextMenu({'O'});
       POINT at = Centre(t.Layout().Tab(2).caption);
       // WM_CONTEXTMENU carries screen coordinates, while the layout is in the row's own. Tab 2 is
       // the page that stays, and ends as child 1 with the button as child 2.
       ClientToScreen(t.Strip().Handle(), &at);
       SendMessageW(t.Strip().Handle(), WM_CONTEXTMENU, 0, MAKELPARAM(at.x, at.y));
     },
     S{"reorder 0", "name 2", "selection 1", "focus 1"},
     S{"many removed from Pages", "Name Close Two: Close Page number 4 > Close Two",
       "Name Close Two: Close Page number 4 > Close Two", "selected Two", "IsSelected Two: false > true", "focus Two"}},
    {"the row takes the focus", 3, 1, Focus::Field, [](A& t) { t.Strip().SetFocus(); }, S{"focus 0", "focus 2"},
     S{"focus One"}},
    {"a page renamed", 3, 1, Focus::Form, [](A& t) { t.Form().Page1->SetCaption(L"Uno"); }, S{"name 2", "name 4"},
     S{"Name Uno: - > Uno", "Name Close Uno: Close One > Close Uno", "Name Close Uno: Close One > Close Uno"}},
    {"a page added in the background, then captioned", 3, 0, Focus::Form,
     [](A& t) { t.Form().Pages->AddPage().SetCaption(L"Four"); }, S{"create 4", "name 4"},
     S{"added ", "Name Four: - > Four"}},
    {"a modal dialog comes up and goes", 3, 0, Focus::Form,
     [](A& t) {
       // Both happen before any pump, yet two state events are expected: the pair must not be
       // merged into none.
       EnableWindow(t.Form().Handle(), FALSE);
       EnableWindow(t.Form().Handle(), TRUE);
     },
     S{"state 0", "state 0"}, S{"IsEnabled Pages: true > false", "IsEnabled Pages: false > true"}},
    {"the window narrowed until the row scrolls", 3, 0, Focus::Form,
     [](A& t) {
       // Given in design units and scaled, so the row becomes too narrow at any screen density.
       t.Form().SetClientWidth(t.Form().ScaleFromDesign(200));
       Pump();
       // Makes sure that the arrows really came. Otherwise the missing event would look like a
       // fault in the telling.
       EXPECT_TRUE(t.Layout().scrolls);
     },
     S{"reorder 0"}, S{"many added to Pages"}},
    {"the list of pages opened and closed", 30, 0, Focus::Form,
     [](A& t) {
       // Escape closes the list without a choice, so opening and closing are the only changes
       // told. The 30 tabs are children 1 to 30 and the arrows 31 and 32, which makes the button
       // 33.
       AnswerNextMenu({VK_ESCAPE});
       ClickAt(t.Strip(), Centre(t.Layout().pageList));
     },
     // The list's button is the row's third child after its 30 tabs: the arrows come first.
     S{"state 33", "state 33"}, S{"ExpandCollapseState All pages: 0 > 1", "ExpandCollapseState All pages: 1 > 0"}},
};

// Makes one test of each change in the table, with a fresh form for each.
INSTANTIATE_TEST_SUITE_P(Table, AssistiveEvents, testing::ValuesIn(kEvents));

}  // namespace
}  // namespace tabs_test
