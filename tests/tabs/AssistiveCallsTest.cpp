// What a screen reader's calls answer, through MSAA and UI Automation alike,
// in the states that make them fail: the row behind a modal dialog, memory
// run out, the row gone, a child that is none. One table: interface x call x
// state -> answer, with what the call's outputs hold after a failure (set to
// nothing, never left as the caller's garbage) and that nothing reached the
// pages.

#include <windows.h>

#include <oleacc.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AssistiveClients.h"
#include "HostForm.h"
#include "forms/Exceptions.h"
#include "tabs/UiaInterfaces.h"
#include "tests/support/OutOfMemory.h"
#include "tests/support/Pump.h"

namespace tabs_test {
namespace {

using testing_support::Pump;

// What is wrong at the moment of the call. The test body brings the state about after the client's
// objects have been made, since two of the three states would keep a client from getting them at
// all.
enum class State {
  BehindDialog,  // a modal dialog disables the window behind it
  NoMemory,      // every allocation fails while the call runs
  RowGone,       // the client still holds the object of a row that went
};

// Words for the test's printed parameter. The switch has no default, so the return after it serves
// only a value outside the enumeration.
const char* Describe(State state) {
  switch (state) {
    case State::BehindDialog: return "behind a modal dialog";
    case State::NoMemory: return "without memory";
    case State::RowGone: return "the row gone";
  }
  return "?";
}

// The objects a client holds, made before the state comes about.
struct Clients {
  // A plain pointer, because AccessibleObjectFromWindow fills it through a void**. The destructor
  // gives the reference back, also when an ASSERT leaves the test early. In the RowGone state that
  // happens after the form has been destroyed, as with a real client that lets go late.
  IAccessible* msaa = nullptr;
  Ref<IRawElementProviderSimple> tab;    // the second tab's element
  Ref<IRawElementProviderSimple> close;  // the close button at the end of the row
  long closeChild = 0;                   // its MSAA child id
  ~Clients() {
    if (msaa) msaa->Release();
  }
};

// What a call put in its outputs: -1 for "the caller's own, untouched".
constexpr long kUntouched = 0x5A5A;

// One row of the table. The function make performs the call, returns its HRESULT and may reduce
// what the call wrote to one number in output. The accepted answers are a set because a call made
// without memory may either manage without allocating or report the shortage.
struct CallCase {
  const char* call;
  State state;
  std::function<HRESULT(Clients&, long& output)> make;
  std::set<HRESULT> answers;      // any of these
  long outputAfter = kUntouched;  // what the output holds after the call (kUntouched: not checked)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CallCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const CallCase& c, std::ostream* out) { *out << c.call << ", " << Describe(c.state); }

// Joins the form of the other tests with a table row as parameter, so that GetParam and the form's
// members are both at hand in the test body.
class AssistiveCalls : public WithHostForm, public testing::WithParamInterface<CallCase> {};

// Runs one table row in a fixed order: make the client's objects, bring the state about, call,
// compare the answer and the output, then let queued messages run and check that the pages are as
// before.
TEST_P(AssistiveCalls, AnswerWithAnErrorCodeAndChangeNothing) {
  const CallCase& c = GetParam();
  // The second page is in front. A request for child 3, the third tab, would therefore show as a
  // changed index if it got through, while one for child 2 asks for what is already so.
  form->Pages->SetActivePageIndex(1);
  // A caption too long to be copied without memory of its own.
  form->Page1->SetCaption(L"A caption longer than a short string holds");
  // The objects are fetched while the row is alive, enabled and has memory. Only the call under
  // test may meet the state.
  Clients clients;
  ASSERT_EQ(AccessibleObjectFromWindow(Strip().Handle(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&clients.msaa)),
            S_OK);
  // Tab 1 counts from zero here and is the same tab as MSAA child 2, which counts from one.
  clients.tab = Element(Strip(), {RowPart::Tab, 1});
  clients.close = Element(Strip(), {RowPart::RowClose});
  // MSAA numbers the tabs from 1 and the close button follows them: with three pages the tabs are
  // 1 to 3 and the button is 4.
  clients.closeChild = form->Pages->PageCount() + 1;
  // Taken after the caption was changed, so that the comparison at the end sees only what the call
  // did.
  const std::vector<std::wstring> pages = Captions();

  // Starts as the marker, so an output the call never wrote differs from one it set to 0.
  long output = kUntouched;
  HRESULT answer = S_OK;
  switch (c.state) {
    case State::BehindDialog:
      // Disabling the owner window is what a modal dialog does to it, so no dialog has to be
      // shown.
      EnableWindow(form->Handle(), FALSE);
      answer = c.make(clients, output);
      break;
    case State::NoMemory: {
      // Only the call itself runs inside the lambda. The expectations stay outside, as they need
      // memory to report a failure.
      const testing_support::AnswerWithoutMemory result =
          testing_support::CallWithoutMemory([&] { return c.make(clients, output); });
      // COM methods report errors by HRESULT. An exception leaving one would have to cross the
      // interface boundary, where the caller is not prepared for it.
      EXPECT_FALSE(result.threw) << "no exception crosses into the client";
      answer = result.result;
      break;
    }
    case State::RowGone:
      // Destroys the form, and the row with it, while clients still holds its references. The
      // messages left over are pumped before the call, so it meets a row that is completely gone.
      form.reset();
      Pump();
      answer = c.make(clients, output);
      break;
  }
  // The code is printed in hexadecimal, the form in which HRESULT values are listed.
  EXPECT_TRUE(c.answers.contains(answer)) << "answered 0x" << std::hex << static_cast<unsigned long>(answer);
  if (c.outputAfter != kUntouched) {
    EXPECT_EQ(output, c.outputAfter) << "what the call left in its output";
  }
  // Requests are queued and run from the message loop. Without this pump, one that was accepted by
  // mistake would not yet have touched the pages when they are compared.
  Pump();
  // In the RowGone state there is no form left whose pages could be compared.
  if (!form) return;
  // Undoes the BehindDialog state before the fixture is torn down. In the NoMemory state the
  // window is enabled already and this changes nothing.
  EnableWindow(form->Handle(), TRUE);
  EXPECT_EQ(Captions(), pages) << "no page closed";
  EXPECT_EQ(form->Pages->ActivePageIndex(), 1) << "no page came forward";
}

// Asks for a child's name and keeps only the result code. The string belongs to the caller by
// COM's rules and is freed here.
HRESULT Name(IAccessible& a, long child) {
  BSTR name = nullptr;
  const HRESULT result = a.get_accName(ChildId(child), &name);
  if (name) SysFreeString(name);
  return result;
}

// Calls one of the getters that share this signature, such as get_accRole and get_accState, chosen
// by member pointer, and turns its VARIANT into a plain number for the table.
HRESULT Number(IAccessible& a, HRESULT (IAccessible::*get)(VARIANT, VARIANT*), long child, long& output) {
  VARIANT answer;
  VariantInit(&answer);
  const HRESULT result = (a.*get)(ChildId(child), &answer);
  // A number is passed on, an empty VARIANT counts as 0, and -1 marks a type the table does not
  // expect, so it cannot pass for the 0 wanted after a failure.
  output = answer.vt == VT_I4 ? answer.lVal : answer.vt == VT_EMPTY ? 0 : -1;
  VariantClear(&answer);
  return result;
}

// Reads a UI Automation property as a number, so that a flag and an emptied output can both be
// compared with the table's single long.
HRESULT NumberProperty(IRawElementProviderSimple* e, PROPERTYID property, long& output) {
  VARIANT value;
  VariantInit(&value);
  // The VARIANT goes in holding the marker as a number. A failing call that leaves it alone yields
  // 0x5A5A, which does not match the 0 the table asks for.
  value.vt = VT_I4;
  value.lVal = kUntouched;
  const HRESULT result = e->GetPropertyValue(property, &value);
  // VARIANT_TRUE is -1, so a flag is brought to 1 or 0 first. An emptied VARIANT also gives 0.
  output = value.vt == VT_I4 ? value.lVal : value.vt == VT_BOOL ? (value.boolVal ? 1 : 0) : 0;
  VariantClear(&value);
  return result;
}

// The element must implement Pattern, because the callers use the result without testing it. The
// temporary Ref lives to the end of the full expression, so the reference is held while the
// pattern's method runs.
template <class Pattern>
Ref<Pattern> PatternOf(const Ref<IRawElementProviderSimple>& e) {
  return As<Pattern>(e.Get());
}

// The two interfaces report a vanished row with different codes: this one for MSAA, the next for
// UI Automation.
constexpr HRESULT kGone = CO_E_OBJNOTCONNECTED;
constexpr HRESULT kUiaGone = uia::kElementNotAvailable;
// A request refused because of a dialog also differs: UI Automation answers with this code,
// whereas the MSAA rows expect E_ACCESSDENIED.
constexpr HRESULT kUiaNotEnabled = uia::kElementNotEnabled;

// Child ids count from 1, so 2 is the page in front and 3 the one behind it. Most calls without
// memory may answer S_OK or E_OUTOFMEMORY, but the name of the second tab must fail, since its
// long caption cannot be copied without allocating. A row that gives no outputAfter leaves the
// output unchecked.
const CallCase kCalls[] = {
    // MSAA.
    {"get_accChildCount",
     State::NoMemory,
     [](Clients& c, long& out) { return c.msaa->get_accChildCount(&out); },
     {S_OK, E_OUTOFMEMORY},
     kUntouched},
    {"get_accChildCount",
     State::RowGone,
     [](Clients& c, long& out) { return c.msaa->get_accChildCount(&out); },
     {kGone},
     0},
    {"get_accName of a tab", State::NoMemory, [](Clients& c, long&) { return Name(*c.msaa, 2); }, {E_OUTOFMEMORY}},
    {"get_accName", State::RowGone, [](Clients& c, long&) { return Name(*c.msaa, 2); }, {kGone}},
    {"get_accRole",
     State::NoMemory,
     [](Clients& c, long& out) { return Number(*c.msaa, &IAccessible::get_accRole, 2, out); },
     {S_OK, E_OUTOFMEMORY},
     kUntouched},
    {"get_accState",
     State::RowGone,
     [](Clients& c, long& out) { return Number(*c.msaa, &IAccessible::get_accState, 2, out); },
     {kGone},
     0},
    {"get_accState of the row",
     State::BehindDialog,
     [](Clients& c, long& out) {
       const HRESULT result = Number(*c.msaa, &IAccessible::get_accState, CHILDID_SELF, out);
       // Keeps only the bit in question, as other state bits may be set as well. For example,
       // 0x00100001, focusable and unavailable, becomes 1.
       out &= STATE_SYSTEM_UNAVAILABLE;
       return result;
     },
     {S_OK},
     STATE_SYSTEM_UNAVAILABLE},
    {"get_accState of a tab",
     State::BehindDialog,
     [](Clients& c, long& out) {
       // The tab in front is asked separately from the row: a client reads a child's state on its
       // own and does not combine it with the parent's.
       const HRESULT result = Number(*c.msaa, &IAccessible::get_accState, 2, out);
       out &= STATE_SYSTEM_UNAVAILABLE;
       return result;
     },
     {S_OK},
     STATE_SYSTEM_UNAVAILABLE},
    {"get_accState of the close button",
     State::BehindDialog,
     [](Clients& c, long& out) {
       // The button's id comes from the page count, so it is taken from the prepared objects and
       // not written as a number.
       const HRESULT result = Number(*c.msaa, &IAccessible::get_accState, c.closeChild, out);
       out &= STATE_SYSTEM_UNAVAILABLE;
       return result;
     },
     {S_OK},
     STATE_SYSTEM_UNAVAILABLE},
    {"get_accState",
     State::NoMemory,
     [](Clients& c, long& out) { return Number(*c.msaa, &IAccessible::get_accState, 2, out); },
     {S_OK, E_OUTOFMEMORY}},
    {"get_accKeyboardShortcut",
     State::NoMemory,
     [](Clients& c, long&) {
       BSTR key = nullptr;
       // Asked of the row itself. Only the result code counts here, and the string is freed if one
       // came back.
       const HRESULT result = c.msaa->get_accKeyboardShortcut(ChildId(CHILDID_SELF), &key);
       if (key) SysFreeString(key);
       return result;
     },
     {S_OK, E_OUTOFMEMORY}},
    {"get_accFocus",
     State::NoMemory,
     [](Clients& c, long&) {
       VARIANT focus;
       VariantInit(&focus);
       // S_FALSE is accepted too, besides success and the shortage of memory.
       return c.msaa->get_accFocus(&focus);
     },
     {S_OK, S_FALSE, E_OUTOFMEMORY}},
    {"get_accSelection",
     State::NoMemory,
     [](Clients& c, long&) {
       VARIANT selection;
       VariantInit(&selection);
       return c.msaa->get_accSelection(&selection);
     },
     {S_OK, E_OUTOFMEMORY}},
    {"get_accDefaultAction",
     State::NoMemory,
     [](Clients& c, long&) {
       BSTR action = nullptr;
       // Child 2 is a tab. Asking for the action's name performs nothing, so the pages must stay
       // as they are.
       const HRESULT result = c.msaa->get_accDefaultAction(ChildId(2), &action);
       if (action) SysFreeString(action);
       return result;
     },
     {S_OK, E_OUTOFMEMORY}},
    {"get_accChild of a child that is none",
     State::BehindDialog,
     [](Clients& c, long& out) {
       // A pointer that is not null and is never followed. Only if the call itself clears it does
       // out become 0.
       IDispatch* child = reinterpret_cast<IDispatch*>(1);
       // 99 lies far beyond the three tabs and the button after them, so the id must be turned
       // down as an invalid argument.
       const HRESULT result = c.msaa->get_accChild(ChildId(99), &child);
       out = child ? 1 : 0;
       return result;
     },
     {E_INVALIDARG},
     0},
    {"get_accChild of a tab: a simple element",
     State::BehindDialog,
     [](Clients& c, long& out) {
       // Here too the pointer starts as not null. S_FALSE with a null child is MSAA's way of
       // saying that the child has no object of its own and is to be asked about through its
       // parent and its id.
       IDispatch* child = reinterpret_cast<IDispatch*>(1);
       const HRESULT result = c.msaa->get_accChild(ChildId(2), &child);
       out = child ? 1 : 0;
       return result;
     },
     {S_FALSE},
     0},
    {"accLocation",
     State::RowGone,
     [](Clients& c, long& out) {
       // All four outputs start as the marker.
       long left = kUntouched, top = kUntouched, width = kUntouched, height = kUntouched;
       const HRESULT result = c.msaa->accLocation(&left, &top, &width, &height, ChildId(2));
       // The combined value is 0 only if all four are 0. A single one left at 0x5A5A would show
       // through.
       out = left | top | width | height;
       return result;
     },
     {kGone},
     0},
    {"accLocation",
     State::NoMemory,
     [](Clients& c, long&) {
       long left = 0, top = 0, width = 0, height = 0;
       return c.msaa->accLocation(&left, &top, &width, &height, ChildId(2));
     },
     {S_OK, E_OUTOFMEMORY}},
    {"accSelect",
     State::BehindDialog,
     [](Clients& c, long&) { return c.msaa->accSelect(SELFLAG_TAKESELECTION | SELFLAG_TAKEFOCUS, ChildId(3)); },
     {E_ACCESSDENIED}},
    // Without memory a request may still be queued, or not: asked for the
    // page on show, it changes nothing either way.
    {"accSelect",
     State::NoMemory,
     [](Clients& c, long&) { return c.msaa->accSelect(SELFLAG_TAKESELECTION, ChildId(2)); },
     {S_OK, E_OUTOFMEMORY}},
    {"accDoDefaultAction on a tab",
     State::BehindDialog,
     [](Clients& c, long&) { return c.msaa->accDoDefaultAction(ChildId(3)); },
     {E_ACCESSDENIED}},
    {"accDoDefaultAction on the close button",
     State::BehindDialog,
     [](Clients& c, long&) { return c.msaa->accDoDefaultAction(ChildId(c.closeChild)); },
     {E_ACCESSDENIED}},
    {"accDoDefaultAction",
     State::NoMemory,
     [](Clients& c, long&) { return c.msaa->accDoDefaultAction(ChildId(2)); },
     {S_OK, E_OUTOFMEMORY}},
    {"accDoDefaultAction",
     State::RowGone,
     [](Clients& c, long&) { return c.msaa->accDoDefaultAction(ChildId(3)); },
     {kGone}},
    {"accNavigate",
     State::NoMemory,
     [](Clients& c, long&) {
       VARIANT end;
       VariantInit(&end);
       // Asks the row for its first child. Only the result code is compared.
       return c.msaa->accNavigate(NAVDIR_FIRSTCHILD, ChildId(CHILDID_SELF), &end);
     },
     {S_OK, E_OUTOFMEMORY}},
    {"accHitTest",
     State::NoMemory,
     [](Clients& c, long&) {
       VARIANT at;
       VariantInit(&at);
       // Screen point 0, 0 need not lie on the row, hence S_FALSE among the answers: it means that
       // nothing was hit.
       return c.msaa->accHitTest(0, 0, &at);
     },
     {S_OK, S_FALSE, E_OUTOFMEMORY}},
    // UI Automation.
    {"GetPropertyValue(Name)",
     State::NoMemory,
     [](Clients& c, long&) {
       VARIANT value;
       VariantInit(&value);
       // The name is the long caption set by the test, so S_OK is not accepted here.
       const HRESULT result = c.tab->GetPropertyValue(UIA_NamePropertyId, &value);
       VariantClear(&value);
       return result;
     },
     {E_OUTOFMEMORY}},
    {"GetPropertyValue(IsEnabled)",
     State::NoMemory,
     [](Clients& c, long& out) { return NumberProperty(c.tab.Get(), UIA_IsEnabledPropertyId, out); },
     {S_OK, E_OUTOFMEMORY},
     kUntouched},
    {"GetPropertyValue(IsEnabled)",
     State::BehindDialog,
     [](Clients& c, long& out) { return NumberProperty(c.tab.Get(), UIA_IsEnabledPropertyId, out); },
     {S_OK},
     0},
    {"GetPropertyValue",
     State::RowGone,
     [](Clients& c, long& out) { return NumberProperty(c.tab.Get(), UIA_IsEnabledPropertyId, out); },
     {kUiaGone},
     0},
    {"Navigate",
     State::NoMemory,
     [](Clients& c, long&) {
       IRawElementProviderFragment* next = nullptr;
       // Navigation belongs to the fragment interface, so the element is queried for it first. The
       // neighbour of the second tab is the third.
       const HRESULT result =
           As<IRawElementProviderFragment>(c.tab.Get())->Navigate(NavigateDirection_NextSibling, &next);
       if (next) next->Release();
       return result;
     },
     {S_OK, E_OUTOFMEMORY}},
    {"get_BoundingRectangle",
     State::NoMemory,
     [](Clients& c, long&) {
       UiaRect rect{};
       return As<IRawElementProviderFragment>(c.tab.Get())->get_BoundingRectangle(&rect);
     },
     {S_OK, E_OUTOFMEMORY}},
    {"get_BoundingRectangle",
     State::RowGone,
     [](Clients& c, long& out) {
       // Filled with ones, so that a rectangle the failed call did not clear can be told from an
       // empty one.
       UiaRect rect{1, 1, 1, 1};
       const HRESULT result = As<IRawElementProviderFragment>(c.tab.Get())->get_BoundingRectangle(&rect);
       // The fields are doubles and cannot be combined bit by bit as in accLocation. One that is
       // not zero makes the output 1.
       out = rect.left != 0 || rect.top != 0 || rect.width != 0 || rect.height != 0;
       return result;
     },
     {kUiaGone},
     0},
    {"Select",
     State::BehindDialog,
     [](Clients& c, long&) { return PatternOf<uia::ISelectionItemProvider>(c.tab)->Select(); },
     {kUiaNotEnabled}},
    {"Select",
     State::NoMemory,
     [](Clients& c, long&) { return PatternOf<uia::ISelectionItemProvider>(c.tab)->Select(); },
     {S_OK, E_OUTOFMEMORY}},
    {"Select",
     State::RowGone,
     [](Clients& c, long&) { return PatternOf<uia::ISelectionItemProvider>(c.tab)->Select(); },
     {kUiaGone}},
    {"SetFocus on a tab",
     State::BehindDialog,
     [](Clients& c, long&) { return As<IRawElementProviderFragment>(c.tab.Get())->SetFocus(); },
     {kUiaNotEnabled}},
    {"Invoke on the close button",
     State::BehindDialog,
     [](Clients& c, long&) { return PatternOf<uia::IInvokeProvider>(c.close)->Invoke(); },
     {kUiaNotEnabled}},
    {"Invoke",
     State::RowGone,
     [](Clients& c, long&) { return PatternOf<uia::IInvokeProvider>(c.close)->Invoke(); },
     {kUiaGone}},
};

// Makes one test of each table row, numbered by its place in the table.
INSTANTIATE_TEST_SUITE_P(Table, AssistiveCalls, testing::ValuesIn(kCalls));

// A client's request asked for before a modal dialog came up, and run after:
// refused then, and OnClose is not even asked.
TEST_F(WithHostForm, AssistiveRequestsQueuedBeforeADialogAreRefusedWhenTheyRun) {
  // The requests below would close this page and bring the third one forward, so either would
  // show.
  form->Pages->SetActivePageIndex(1);
  IAccessible* accessible = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(Strip().Handle(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&accessible)),
            S_OK);
  const Ref<IRawElementProviderSimple> close = Element(Strip(), {RowPart::RowClose});
  // With three pages this is child 4, the close button. S_OK says only that the request was taken:
  // nothing runs until messages are pumped.
  ASSERT_EQ(accessible->accDoDefaultAction(ChildId(form->Pages->PageCount() + 1)), S_OK);
  ASSERT_EQ(accessible->accDoDefaultAction(ChildId(3)), S_OK);
  ASSERT_EQ(As<uia::IInvokeProvider>(close.Get())->Invoke(), S_OK);
  // Disabled after the requests were accepted and before the pump. In the other order they would
  // be refused when asked, which the table covers already.
  EnableWindow(form->Handle(), FALSE);
  Pump();
  EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Zero", L"One", L"Two"}));
  EXPECT_EQ(form->Pages->ActivePageIndex(), 1);
  // The handler must not be reached at all. A page that merely survived could also mean that
  // OnClose had said no.
  EXPECT_EQ(form->closeQueries, 0) << "OnClose was not even asked";
  EnableWindow(form->Handle(), TRUE);
  accessible->Release();
}

// One request that throws stalls none of the others: it is reported once,
// as a handler's error is, and what was asked after it, before it ran and
// after, still runs. So does what is asked of a row whose window was made
// anew while a request waited for the old one.
TEST_F(WithHostForm, AssistiveRequestsRunAfterOneThatThrew) {
  form->Pages->SetActivePageIndex(0);
  bool fail = true;
  // Throws the first time only: exchange hands back true once and leaves false, so later queries
  // allow the close.
  form->allowClose = [&fail](int) {
    if (std::exchange(fail, false)) throw Exception(L"关闭失败: the handler failed");
    return true;
  };
  // Has to be in place before messages are pumped, because the error box comes up while the first
  // request runs.
  testing_support::MessageBoxWatcher boxes;
  using Answer = RowCommandQueue::Answer;
  // Both requests are queued before either runs. Page2's throws and leaves the page in place, and
  // Page1's then closes its page, which leaves Zero and Two.
  ASSERT_EQ(Strip().AskCommand(RowCommand::ClosePage, form->Page2), Answer::Queued);
  ASSERT_EQ(Strip().AskCommand(RowCommand::ClosePage, form->Page1), Answer::Queued);
  ASSERT_TRUE(testing_support::PumpUntil([&] { return !boxes.Seen().empty(); }));
  Pump();
  EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Zero", L"Two"})) << "the request after the failed one ran";
  // The same page that failed before. The handler allows it now, so only Zero remains.
  ASSERT_EQ(Strip().AskCommand(RowCommand::ClosePage, form->Page2), Answer::Queued);
  Pump();
  EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Zero"})) << "a request asked afterwards ran";
  // One box for three requests: the error was neither repeated nor lost.
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text, L"关闭失败: the handler failed");
}

// A request waits as a message to the row's window. If the row still counted on that message after
// the window had gone, it would post no other and later requests would hang.
TEST_F(WithHostForm, AssistiveRequestsRunOnARowMadeAnew) {
  form->Pages->SetActivePageIndex(0);
  using Answer = RowCommandQueue::Answer;
  ASSERT_EQ(Strip().AskCommand(RowCommand::ActivatePage, form->Page1), Answer::Queued);
  // Its window goes with the message that was to run the request.
  form->Pages->SetParent(nullptr);
  // Setting the parent again makes a new window for the row, as the check below confirms.
  form->Pages->SetParent(form.get());
  ASSERT_TRUE(Strip().HandleAllocated());
  Pump();
  // Asks for a different page than before, so index 2 proves that this request ran, whether or not
  // the older one did.
  ASSERT_EQ(Strip().AskCommand(RowCommand::ActivatePage, form->Page2), Answer::Queued);
  Pump();
  EXPECT_EQ(form->Pages->ActivePageIndex(), 2);
}

// A row on its way out hands no object to a client that asks then: here as
// the form's windows are being destroyed, before the row's own.
TEST_F(WithHostForm, ARowBeingDestroyedHandsNoObjectOut) {
  // Static because a hook procedure is a plain function pointer, and a lambda that captures cannot
  // become one.
  static HWND window = nullptr;
  static HWND row = nullptr;
  static std::vector<LRESULT> answers;
  window = form->Handle();
  row = Strip().Handle();
  // Statics outlive the test, so answers from an earlier repetition in the same process have to
  // go.
  answers.clear();
  // This kind of hook sees a sent message before the window procedure does. WM_DESTROY reaches a
  // parent before its children, so the row's window still exists when the hook asks it.
  const HHOOK hook = SetWindowsHookExW(
      WH_CALLWNDPROC,
      [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && call->message == WM_DESTROY && call->hwnd == window) {
          // Asks for the MSAA object and for the UI Automation root. These nested messages pass
          // through the hook as well, but are not WM_DESTROY and so end there.
          for (const LPARAM asked : {static_cast<LPARAM>(OBJID_CLIENT), uia::kRootObjectId}) {
            answers.push_back(SendMessageW(row, WM_GETOBJECT, 0, asked));
          }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
      },
      nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  form.reset();
  UnhookWindowsHookEx(hook);
  // Two zeros also prove that the hook fired exactly once. Had it never run, the list would be
  // empty and the test would fail.
  EXPECT_EQ(answers, (std::vector<LRESULT>{0, 0}));
}

}  // namespace
}  // namespace tabs_test
