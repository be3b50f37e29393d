// What UI Automation clients see of the tab row and can do with it, asked
// of the row's provider directly: its tree, the properties of each element,
// the patterns and their refusals (a table: element x pattern or property x
// state of the row), elements that outlive their part, calls from another
// thread or into a modal loop, and elements made while memory runs out.

#include <windows.h>

#include <oleacc.h>
#include <oleauto.h>

#include <functional>
#include <type_traits>
#include <string>
#include <variant>
#include <vector>

#include "AssistiveClients.h"
#include "HostForm.h"
#include "RowWords.h"
#include "tabs/TabStripAutomation.h"
#include "forms/WindowThreadCall.h"
#include "tests/support/OutOfMemory.h"
#include "tests/support/Pump.h"

namespace tabs_test {
namespace {

using testing_support::Pump;
using testing_support::PumpUntil;

// Fixture shared by the plain tests and both parameterised suites below. It adds to the host form
// a short way to reach the row's provider, the provider of one part, and a prepared starting
// state. Elements are asked for on the test's own thread, which is also the window's thread.
class WithAutomation : public WithHostForm {
 protected:
  // The pointer comes without a reference for the caller. That is enough while the form lives; a
  // test that holds the row past the form's end must call AddRef before it gives the pointer to a
  // Ref, which takes the reference over.
  IRawElementProviderSimple* Row() { return RowElement(Strip()); }
  // The result is a Ref, so the caller holds its own reference and may keep the element after its
  // page or the whole form is gone.
  Ref<IRawElementProviderSimple> Element(Target target) { return tabs_test::Element(Strip(), target); }

  // The state of the row a case starts from: 20 more pages make it scroll;
  // a disabled form is what a modal dialog leaves behind it.
  void Prepare(int extraPages, int active, bool behindDialog, bool refuseClose) {
    // Pages come first because the active index may refer to one of them. With 20 more the form
    // has 23 pages, indexes 0 to 22, and tab 22 is the last one.
    AddPages(extraPages);
    form->Pages->SetActivePageIndex(active);
    // The flag is captured by value: the handler runs later, from the message loop, when this
    // function's parameters no longer exist.
    form->allowClose = [refuseClose](int) { return !refuseClose; };
    // Only the disabled state is set up here, with no dialog and no second loop. The window is
    // disabled last, once the pages and the active tab are in place.
    if (behindDialog) EnableWindow(form->Handle(), FALSE);
    Pump();
  }
};

using TabStripAutomation = WithAutomation;

// --- the tree ----------------------------------------------------------------------------------

TEST_F(TabStripAutomation, TheRowIsATabOfTabItemsFollowedByItsButtons) {
  // With page 1 active, the close buttons must name One, tab 0 serves as the inactive tab without
  // a close button, and tab 1 as the one that has it.
  form->Pages->SetActivePageIndex(1);
  const RowWords* words = WordsOfThisRun();
  ASSERT_NE(words, nullptr);
  // The L suffix matters: Value is a variant that is compared by the type it holds as well as by
  // its content, and control types arrive as long.
  EXPECT_EQ(Property(Row(), UIA_ControlTypePropertyId), Value(50018L)) << "Tab";
  EXPECT_EQ(Property(Row(), UIA_NamePropertyId), Value(std::wstring(words->row)));
  // What kind of thing each element is, in the user's words, the platform says itself.
  EXPECT_EQ(Property(Row(), UIA_LocalizedControlTypePropertyId), Value()) << "the platform's own";

  const auto children = Children(Row());
  // Three tabs fit in the row, so there are no scroll arrows and no list button: 3 tabs + 1 close
  // button = 4 children.
  ASSERT_EQ(children.size(), 4u) << "three tabs and the close button at the end of the row";
  const wchar_t* names[] = {L"Zero", L"One", L"Two"};
  for (size_t i = 0; i < 3; ++i) {
    const auto tab = As<IRawElementProviderSimple>(children[i].Get());
    EXPECT_EQ(Property(tab.Get(), UIA_ControlTypePropertyId), Value(50019L)) << "TabItem " << i;
    EXPECT_EQ(Property(tab.Get(), UIA_NamePropertyId), Value(std::wstring(names[i])));
    EXPECT_EQ(Property(tab.Get(), UIA_LocalizedControlTypePropertyId), Value());
    Ref<IRawElementProviderFragment> parent;
    ASSERT_EQ(children[i]->Navigate(NavigateDirection_Parent, parent.Out()), S_OK);
    // COM guarantees one pointer per object only for IUnknown. Pointers to other interfaces of the
    // same object may differ, so both sides are converted before they are compared, here and in
    // the identity checks further down.
    EXPECT_EQ(As<IUnknown>(parent.Get()).Get(), As<IUnknown>(Row()).Get()) << "a tab's parent is the row";
  }
  const auto close = As<IRawElementProviderSimple>(children[3].Get());
  EXPECT_EQ(Property(close.Get(), UIA_ControlTypePropertyId), Value(50000L)) << "Button";
  EXPECT_EQ(Property(close.Get(), UIA_NamePropertyId), Value(words->CloseName(1, Captions())));
  EXPECT_EQ(Property(close.Get(), UIA_LocalizedControlTypePropertyId), Value());

  // The close button on the active tab belongs to that tab, and to no other.
  Ref<IRawElementProviderFragment> activeClose;
  ASSERT_EQ(children[1]->Navigate(NavigateDirection_FirstChild, activeClose.Out()), S_OK);
  ASSERT_TRUE(activeClose);
  EXPECT_EQ(Property(As<IRawElementProviderSimple>(activeClose.Get()).Get(), UIA_NamePropertyId),
            Value(words->CloseName(1, Captions())));
  Ref<IRawElementProviderFragment> none;
  // Finding nothing in a direction is a normal answer: the call succeeds and leaves the pointer
  // null. An error code here would be a failure of the provider.
  EXPECT_EQ(children[0]->Navigate(NavigateDirection_FirstChild, none.Out()), S_OK);
  EXPECT_FALSE(none) << "an inactive tab has no close button";

  // The same element is the same object however it is reached, and the row
  // is the root of every element's fragment.
  Ref<IRawElementProviderFragmentRoot> root;
  ASSERT_EQ(children[2]->get_FragmentRoot(root.Out()), S_OK);
  EXPECT_EQ(As<IUnknown>(root.Get()).Get(), As<IUnknown>(Row()).Get());
  // Children() came to this tab by navigating, Element() by naming the part. Equal identities show
  // that both ways lead to one shared element and not to two that stand for the same tab.
  EXPECT_EQ(As<IUnknown>(Element({RowPart::Tab, 2}).Get()).Get(), As<IUnknown>(children[2].Get()).Get());
}

// Both interfaces list the row's buttons after its tabs as the screen shows
// them, left to right: a reader moving through the row meets them where
// they stand. One table, read through MSAA and UI Automation alike.
TEST_F(TabStripAutomation, BothInterfacesListTheButtonsInScreenOrder) {
  const RowWords* words = WordsOfThisRun();
  ASSERT_NE(words, nullptr);
  // The order of the two cases matters. Both use the same form, and pages are only added, so the
  // row that fits must be checked before the one that scrolls.
  const struct {
    bool scrolls;
    std::vector<std::wstring> automationIds;
  } cases[] = {
      {false, {L"CloseButton"}},
      {true, {L"ScrollLeftButton", L"ScrollRightButton", L"PageListButton", L"CloseButton"}},
  };
  for (const auto& c : cases) {
    if (c.scrolls) AddPages(20);
    Pump();
    ASSERT_EQ(Layout().scrolls, c.scrolls);
    // Counted after the pages were added: 3 in the first case, 23 in the second. It is also the
    // index of the first button among the children, so the expected totals are 3 + 1 = 4 and 23 +
    // 4 = 27.
    const size_t tabs = static_cast<size_t>(form->Pages->PageCount());
    // UI Automation: the ids, and each button right of the one before.
    const auto children = Children(Row());
    ASSERT_EQ(children.size(), tabs + c.automationIds.size());
    std::vector<std::wstring> uiaNames;
    double left = -1;
    for (size_t i = 0; i < c.automationIds.size(); ++i) {
      IRawElementProviderFragment* button = children[tabs + i].Get();
      EXPECT_EQ(Property(As<IRawElementProviderSimple>(button).Get(), UIA_AutomationIdPropertyId),
                Value(c.automationIds[i]));
      UiaRect rect{};
      ASSERT_EQ(button->get_BoundingRectangle(&rect), S_OK);
      // The comparison is strict and carries over from button to button, so two buttons reported
      // at the same place fail as well as two in the wrong order.
      EXPECT_GT(rect.left, left) << "button " << i << " stands right of the one before";
      left = rect.left;
      const Value name = Property(As<IRawElementProviderSimple>(button).Get(), UIA_NamePropertyId);
      // An element whose name is not text is recorded as a question mark. std::get would throw
      // there; this way the comparison with the MSAA names fails and shows which button it was.
      uiaNames.push_back(std::holds_alternative<std::wstring>(name) ? std::get<std::wstring>(name) : L"?");
    }
    // MSAA: the same buttons, in the same order.
    IAccessible* accessible = nullptr;
    // Asks for the object the way an MSAA client does, through the window, instead of taking it
    // from the strip directly. The reference it returns is given back by the Release below.
    ASSERT_EQ(AccessibleObjectFromWindow(Strip().Handle(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&accessible)),
              S_OK);
    long count = 0;
    EXPECT_EQ(accessible->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, static_cast<long>(children.size()));
    std::vector<std::wstring> msaaNames;
    // MSAA child ids count from 1, as 0 means the object itself. Tabs take the ids 1 to tabs, so
    // the buttons begin at tabs + 1: id 4 in the row of three, ids 24 to 27 in the row of 23.
    for (long id = static_cast<long>(tabs) + 1; id <= count; ++id) {
      BSTR name = nullptr;
      EXPECT_EQ(accessible->get_accName(ChildId(id), &name), S_OK);
      // A missing name becomes an empty string, since a std::wstring cannot be built from a null
      // pointer. SysFreeString below accepts null, so both outcomes share the same clean-up.
      msaaNames.emplace_back(name ? name : L"");
      SysFreeString(name);
    }
    accessible->Release();
    EXPECT_EQ(msaaNames, uiaNames);
    EXPECT_EQ(msaaNames.back(), words->CloseName(form->Pages->ActivePageIndex(), Captions()))
        << "the close button ends the row";
  }
}

// --- properties: element x property x state -------------------------------------------------

struct PropertyCase {
  // Shown by PrintTo when a case fails, so it should say what is expected in words that make sense
  // without the table.
  const char* what;
  int extraPages;
  int active;
  bool behindDialog;
  // Puts the keyboard focus in the row before the question is asked. No case in the table combines
  // it with behindDialog.
  bool focused;
  // The part to ask. For a tab, the second member is the page index counted from 0; parts that
  // occur once leave it out.
  Target target;
  PROPERTYID property;
  // The expected value, worked out from the words of this run and the form.
  std::function<Value(const RowWords&, const THostForm&)> expected;
};

// GoogleTest finds this through the parameter's type. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const PropertyCase& row, std::ostream* out) { *out << row.what; }

// Joins the fixture to the parameter, so that a case can use the form and the strip as the plain
// tests do.
class TabStripAutomationProperties : public WithAutomation, public testing::WithParamInterface<PropertyCase> {};

// Builds the wide string explicitly. A bare character pointer would be left to the variant's
// converting constructor, and a pointer also converts to bool, a kind of value the table uses too.
Value Text(const wchar_t* text) { return std::wstring(text); }

// Overload for the table's lambdas, which have no fixture to ask. Captions are listed in page
// order, so an active index and the list passed with it to CloseTip refer to the same page.
std::vector<std::wstring> Captions(const THostForm& form) {
  std::vector<std::wstring> captions;
  for (int i = 0; i < form.Pages->PageCount(); ++i) captions.push_back(form.Pages->Pages(i)->Caption());
  return captions;
}

// Rows are filled in by position, so a new field in PropertyCase shifts every row unless it goes
// last and has a default. The table is built before any test runs, when neither a form nor the
// words of this run exist; expected values are therefore functions, which the test calls once both
// are there. An empty Value means the element supplies nothing for that property.
const PropertyCase kPropertyCases[] = {
    // What the platform asks of a Tab and its parts.
    {"the row's tabs stand side by side",
     0,
     0,
     false,
     false,
     {RowPart::Row},
     UIA_OrientationPropertyId,
     [](auto&, auto&) { return Value(1L); }},
    {"a tab has no orientation",
     0,
     0,
     false,
     false,
     {RowPart::Tab, 1},
     UIA_OrientationPropertyId,
     [](auto&, auto&) { return Value(); }},
    {"the row's kind is said in the user's words by the platform",
     0,
     0,
     false,
     false,
     {RowPart::Row},
     UIA_LocalizedControlTypePropertyId,
     [](auto&, auto&) { return Value(); }},
    {"a tab's too",
     0,
     0,
     false,
     false,
     {RowPart::Tab, 1},
     UIA_LocalizedControlTypePropertyId,
     [](auto&, auto&) { return Value(); }},
    {"a button's too",
     0,
     0,
     false,
     false,
     {RowPart::RowClose},
     UIA_LocalizedControlTypePropertyId,
     [](auto&, auto&) { return Value(); }},
    {"the close button's help is its tip, which adds its key",
     0,
     1,
     false,
     false,
     {RowPart::RowClose},
     UIA_HelpTextPropertyId,
     [](const RowWords& w, auto& form) { return Value(w.CloseTip(1, Captions(form))); }},
    {"a tab's id is its page's name",
     0,
     0,
     false,
     false,
     {RowPart::Tab, 1},
     UIA_AutomationIdPropertyId,
     [](auto&, auto&) { return Text(L"Page1"); }},
    {"a page made in code is known by its serial number",
     1,
     0,
     false,
     false,
     {RowPart::Tab, 3},
     UIA_AutomationIdPropertyId,
     [](auto&, const THostForm& form) { return Value(L"Page" + std::to_wstring(form.Pages->Pages(3)->Serial())); }},
    {"the row's id is its page control's name",
     0,
     0,
     false,
     false,
     {RowPart::Row},
     UIA_AutomationIdPropertyId,
     [](auto&, auto&) { return Text(L"Pages"); }},
    {"the row's class is its window's",
     0,
     0,
     false,
     false,
     {RowPart::Row},
     UIA_ClassNamePropertyId,
     [](auto&, auto&) { return Text(L"tabs.TabStrip"); }},
    {"the active tab is selected",
     0,
     2,
     false,
     false,
     {RowPart::Tab, 2},
     UIA_SelectionItemIsSelectedPropertyId,
     [](auto&, auto&) { return Value(true); }},
    {"another tab is not",
     0,
     2,
     false,
     false,
     {RowPart::Tab, 0},
     UIA_SelectionItemIsSelectedPropertyId,
     [](auto&, auto&) { return Value(false); }},
    {"a tab is enabled",
     0,
     0,
     false,
     false,
     {RowPart::Tab, 1},
     UIA_IsEnabledPropertyId,
     [](auto&, auto&) { return Value(true); }},
    {"behind a modal dialog a tab is not",
     0,
     0,
     true,
     false,
     {RowPart::Tab, 1},
     UIA_IsEnabledPropertyId,
     [](auto&, auto&) { return Value(false); }},
    {"behind a modal dialog the row is not",
     0,
     0,
     true,
     false,
     {RowPart::Row},
     UIA_IsEnabledPropertyId,
     [](auto&, auto&) { return Value(false); }},
    {"behind a modal dialog the close button is not",
     0,
     1,
     true,
     false,
     {RowPart::RowClose},
     UIA_IsEnabledPropertyId,
     [](auto&, auto&) { return Value(false); }},
    {"the left arrow is not enabled at the start of the row",
     20,
     0,
     false,
     false,
     {RowPart::ScrollLeft},
     UIA_IsEnabledPropertyId,
     [](auto&, auto&) { return Value(false); }},
    {"the right arrow is",
     20,
     0,
     false,
     false,
     {RowPart::ScrollRight},
     UIA_IsEnabledPropertyId,
     [](auto&, auto&) { return Value(true); }},
    {"a tab scrolled out of the row is off screen",
     20,
     0,
     false,
     false,
     {RowPart::Tab, 22},
     UIA_IsOffscreenPropertyId,
     [](auto&, auto&) { return Value(true); }},
    {"a tab in the row is not",
     20,
     0,
     false,
     false,
     {RowPart::Tab, 0},
     UIA_IsOffscreenPropertyId,
     [](auto&, auto&) { return Value(false); }},
    {"the close button's help is its tip",
     0,
     2,
     false,
     false,
     {RowPart::RowClose},
     UIA_HelpTextPropertyId,
     [](const RowWords& w, const THostForm&) {
       // The captions are written out here, while the earlier case for the same property reads
       // them from the form. Index 2 in this list is Two, the page the case makes active.
       return Value(w.CloseTip(2, {L"Zero", L"One", L"Two"}));
     }},
    {"an arrow's tip is its name: no help, lest it be heard twice",
     20,
     0,
     false,
     false,
     {RowPart::ScrollRight},
     UIA_HelpTextPropertyId,
     [](const RowWords&, auto&) { return Value(); }},
    {"a tab has no help",
     0,
     0,
     false,
     false,
     {RowPart::Tab, 0},
     UIA_HelpTextPropertyId,
     [](auto&, auto&) { return Value(); }},
    {"the close buttons' key",
     0,
     1,
     false,
     false,
     {RowPart::ActiveClose},
     UIA_AcceleratorKeyPropertyId,
     [](auto&, auto&) { return Text(L"Ctrl+F4"); }},
    {"the row's key",
     0,
     1,
     false,
     false,
     {RowPart::Row},
     UIA_AcceleratorKeyPropertyId,
     [](auto&, auto&) { return Text(L"Ctrl+Tab"); }},
    {"tabs take the keyboard focus",
     0,
     0,
     false,
     false,
     {RowPart::Tab, 1},
     UIA_IsKeyboardFocusablePropertyId,
     [](auto&, auto&) { return Value(true); }},
    {"buttons do not",
     0,
     0,
     false,
     false,
     {RowPart::RowClose},
     UIA_IsKeyboardFocusablePropertyId,
     [](auto&, auto&) { return Value(false); }},
    {"the active tab has the focus while the row has it",
     0,
     1,
     false,
     true,
     {RowPart::Tab, 1},
     UIA_HasKeyboardFocusPropertyId,
     [](auto&, auto&) { return Value(true); }},
    {"the active tab has not while the row has not",
     0,
     1,
     false,
     false,
     {RowPart::Tab, 1},
     UIA_HasKeyboardFocusPropertyId,
     [](auto&, auto&) { return Value(false); }},
    {"another tab has not",
     0,
     1,
     false,
     true,
     {RowPart::Tab, 0},
     UIA_HasKeyboardFocusPropertyId,
     [](auto&, auto&) { return Value(false); }},
    {"a tab's place among the tabs",
     0,
     0,
     false,
     false,
     {RowPart::Tab, 2},
     UIA_PositionInSetPropertyId,
     [](auto&, auto&) { return Value(3L); }},
    {"how many tabs there are",
     0,
     0,
     false,
     false,
     {RowPart::Tab, 2},
     UIA_SizeOfSetPropertyId,
     [](auto&, auto&) { return Value(3L); }},
};

TEST_P(TabStripAutomationProperties, AsTheRowIs) {
  const PropertyCase& c = GetParam();
  const RowWords* words = WordsOfThisRun();
  ASSERT_NE(words, nullptr);
  // The refusal to close plays no part in properties, so it is fixed to false.
  Prepare(c.extraPages, c.active, c.behindDialog, false);
  if (c.focused) {
    // Done after Prepare, and pumped again, so that the focus has settled before the element is
    // asked about it.
    Strip().SetFocus();
    Pump();
  }
  // Fetched only once the row is in its state: the arrows exist only in a row that scrolls, and
  // the active tab's close button depends on which page is active.
  const Ref<IRawElementProviderSimple> element = Element(c.target);
  ASSERT_TRUE(element);
  const Value value = Property(element.Get(), c.property);
  // The expected value is computed after the row has been prepared, because some of them read the
  // form. Targets count from 0 but a place in the set from 1: tab 2 of three pages must answer 3,
  // and the size of the set is 3 as well.
  EXPECT_EQ(value, c.expected(*words, *form)) << Describe(value);
}

INSTANTIATE_TEST_SUITE_P(Cases, TabStripAutomationProperties, testing::ValuesIn(kPropertyCases));

// --- patterns: element x action x state ----------------------------------------------------------

struct PatternCase {
  const char* what;
  int extraPages;
  int active;
  bool behindDialog;
  bool refuseClose;
  Target target;
  // Takes the element, gets the pattern from it and makes one call. What it returns is the result
  // of that call alone, which With() below arranges.
  std::function<HRESULT(IRawElementProviderSimple*)> act;
  // The answer to the client, which is not always the outcome: a close that OnClose refuses still
  // returns S_OK, because the refusal comes later, and only pagesAfter shows that the page stayed.
  HRESULT expected;
  // The row afterwards: its pages, the active one, and (-1: any) the first tab shown.
  int pagesAfter;
  int activeAfter;
  // Besides an index and -1, the table uses -2 for the end of the row. Where the end lies depends
  // on the layout, so the test compares with maxFirst instead of a number fixed here.
  int firstVisibleAfter;
  // The action runs the page control's handlers: it waits for the next turn
  // of the message loop, and the call returns before anything changes.
  bool waitsForTheLoop = false;
};

void PrintTo(const PatternCase& row, std::ostream* out) { *out << row.what; }

class TabStripAutomationPatterns : public WithAutomation, public testing::WithParamInterface<PatternCase> {};

// Turns a call on a pattern interface into an action on an element. Pattern is named by the caller
// and Call is deduced, so each action below is one line. The check that the pattern exists is made
// here, once for all cases.
template <class Pattern, class Call>
std::function<HRESULT(IRawElementProviderSimple*)> With(Call call) {
  return [call](IRawElementProviderSimple* element) -> HRESULT {
    IUnknown* provider = nullptr;
    // Chosen from the interface type at compile time. The last branch takes whatever is not named
    // before it, so a further pattern needs a branch of its own, or its cases would ask for the
    // selection pattern.
    const PATTERNID id = std::is_same_v<Pattern, uia::IInvokeProvider>          ? UIA_InvokePatternId
                         : std::is_same_v<Pattern, uia::ISelectionItemProvider> ? UIA_SelectionItemPatternId
                         : std::is_same_v<Pattern, uia::IScrollItemProvider>    ? UIA_ScrollItemPatternId
                         : std::is_same_v<Pattern, uia::IScrollProvider>        ? UIA_ScrollPatternId
                                                                                : UIA_SelectionPatternId;
    EXPECT_EQ(element->GetPatternProvider(id, &provider), S_OK);
    // Takes over the reference that GetPatternProvider handed out. The next line gets a second one
    // for the typed interface; both are released on every way out, and only after the call at the
    // end has returned.
    const Ref<IUnknown> unknown(provider);
    const Ref<Pattern> pattern = As<Pattern>(provider);
    if (!pattern) {
      ADD_FAILURE() << "the element has no such pattern";
      // No row of the table expects this code, so an element without the pattern also fails the
      // comparison of results, besides the failure recorded here.
      return E_NOINTERFACE;
    }
    return call(pattern.Get());
  };
}

// These actions must stay above kPatternCases. Objects in one source file are initialised in order
// of definition, and the table copies the functions while it is being built.
const auto kSelect = With<uia::ISelectionItemProvider>([](auto* p) { return p->Select(); });
const auto kAddToSelection = With<uia::ISelectionItemProvider>([](auto* p) { return p->AddToSelection(); });
const auto kRemoveFromSelection = With<uia::ISelectionItemProvider>([](auto* p) { return p->RemoveFromSelection(); });
const auto kScrollIntoView = With<uia::IScrollItemProvider>([](auto* p) { return p->ScrollIntoView(); });
const auto kInvoke = With<uia::IInvokeProvider>([](auto* p) { return p->Invoke(); });
// The amounts are captured by value, since the action runs long after this function has returned.
// Leaving out the vertical amount means no movement that way; the case that asks for one expects a
// refusal.
auto Scroll(uia::ScrollAmount horizontal, uia::ScrollAmount vertical = uia::ScrollAmount_NoAmount) {
  return With<uia::IScrollProvider>([=](auto* p) { return p->Scroll(horizontal, vertical); });
}
// The default tells the provider to leave the vertical position alone. Horizontally 100 is the end
// of the row, and 150 lies outside the range and must give E_INVALIDARG without moving anything.
auto ScrollPercent(double horizontal, double vertical = uia::kScrollPatternNoScroll) {
  return With<uia::IScrollProvider>([=](auto* p) { return p->SetScrollPercent(horizontal, vertical); });
}

// Expected wherever the form is disabled, and from the left arrow when the row already stands at
// its start.
constexpr HRESULT kNotEnabled = uia::kElementNotEnabled;
// Expected when the element is enabled but the request does not fit the row: a second selected
// tab, no selected tab, scrolling up or down, or scrolling a row whose tabs all fit.
constexpr HRESULT kInvalid = uia::kInvalidOperation;

// Rows are positional: state before, target, action, answer, state after. Closing page 2 of 3
// leaves 2 pages with page 1 active, and closing page 1 leaves page 0 active. One step right in a
// row of 23 moves the first visible tab from 0 to 1 and leaves the active page at 0. Refused
// actions list the state they started from.
const PatternCase kPatternCases[] = {
    // Selecting a tab: as a click on it.
    {"Select makes a tab active", 0, 0, false, false, {RowPart::Tab, 2}, kSelect, S_OK, 3, 2, -1, true},
    {"Select behind a modal dialog", 0, 0, true, false, {RowPart::Tab, 2}, kSelect, kNotEnabled, 3, 0, -1},
    {"adding the selected tab to the selection",
     0,
     1,
     false,
     false,
     {RowPart::Tab, 1},
     kAddToSelection,
     S_OK,
     3,
     1,
     -1},
    {"adding another: one tab at a time", 0, 1, false, false, {RowPart::Tab, 2}, kAddToSelection, kInvalid, 3, 1, -1},
    {"taking the selected tab away: one is always selected",
     0,
     1,
     false,
     false,
     {RowPart::Tab, 1},
     kRemoveFromSelection,
     kInvalid,
     3,
     1,
     -1},
    {"taking away a tab that is not selected",
     0,
     1,
     false,
     false,
     {RowPart::Tab, 2},
     kRemoveFromSelection,
     S_OK,
     3,
     1,
     -1},
    // Closing: through OnClose, as the buttons' clicks do.
    {"the close button closes the active page", 0, 2, false, false, {RowPart::RowClose}, kInvoke, S_OK, 2, 1, -1, true},
    {"the active tab's close button too", 0, 1, false, false, {RowPart::ActiveClose}, kInvoke, S_OK, 2, 0, -1, true},
    {"a close that OnClose refuses keeps the page",
     0,
     2,
     false,
     true,
     {RowPart::RowClose},
     kInvoke,
     S_OK,
     3,
     2,
     -1,
     true},
    {"the close button behind a modal dialog", 0, 2, true, false, {RowPart::RowClose}, kInvoke, kNotEnabled, 3, 2, -1},
    {"the active tab's behind a modal dialog",
     0,
     2,
     true,
     false,
     {RowPart::ActiveClose},
     kInvoke,
     kNotEnabled,
     3,
     2,
     -1},
    // Scrolling: a tab a step, as the arrows scroll.
    {"the right arrow scrolls by a tab", 20, 0, false, false, {RowPart::ScrollRight}, kInvoke, S_OK, 23, 0, 1},
    {"the left arrow with nothing to its left",
     20,
     0,
     false,
     false,
     {RowPart::ScrollLeft},
     kInvoke,
     kNotEnabled,
     23,
     0,
     0},
    {"an arrow behind a modal dialog", 20, 0, true, false, {RowPart::ScrollRight}, kInvoke, kNotEnabled, 23, 0, 0},
    {"the row scrolls a small step",
     20,
     0,
     false,
     false,
     {RowPart::Row},
     Scroll(uia::ScrollAmount_SmallIncrement),
     S_OK,
     23,
     0,
     1},
    {"not up and down",
     20,
     0,
     false,
     false,
     {RowPart::Row},
     Scroll(uia::ScrollAmount_NoAmount, uia::ScrollAmount_SmallIncrement),
     kInvalid,
     23,
     0,
     0},
    {"not a row whose tabs all fit",
     0,
     0,
     false,
     false,
     {RowPart::Row},
     Scroll(uia::ScrollAmount_SmallIncrement),
     kInvalid,
     3,
     0,
     0},
    {"not behind a modal dialog",
     20,
     0,
     true,
     false,
     {RowPart::Row},
     Scroll(uia::ScrollAmount_SmallIncrement),
     kNotEnabled,
     23,
     0,
     0},
    {"scrolled to the end", 20, 0, false, false, {RowPart::Row}, ScrollPercent(100), S_OK, 23, 0, -2},
    {"a percentage beyond the end", 20, 0, false, false, {RowPart::Row}, ScrollPercent(150), E_INVALIDARG, 23, 0, 0},
    {"a tab scrolled into view", 20, 0, false, false, {RowPart::Tab, 22}, kScrollIntoView, S_OK, 23, 0, -2},
    {"not behind a modal dialog either",
     20,
     0,
     true,
     false,
     {RowPart::Tab, 22},
     kScrollIntoView,
     kNotEnabled,
     23,
     0,
     0},
};

TEST_P(TabStripAutomationPatterns, AsTheMouseWould) {
  const PatternCase& c = GetParam();
  Prepare(c.extraPages, c.active, c.behindDialog, c.refuseClose);
  const Ref<IRawElementProviderSimple> element = Element(c.target);
  ASSERT_TRUE(element);
  // Both are read before the action, to tell a change made inside the call from one made by the
  // message loop afterwards.
  const int pagesBefore = form->Pages->PageCount();
  const int activeBefore = form->Pages->ActivePageIndex();
  EXPECT_EQ(c.act(element.Get()), c.expected);
  if (c.waitsForTheLoop) {
    EXPECT_EQ(form->Pages->PageCount(), pagesBefore) << "nothing closed inside the client's call";
    EXPECT_EQ(form->Pages->ActivePageIndex(), activeBefore) << "nothing changed inside the client's call";
  }
  // Runs whatever the action left for the loop. Refused actions are pumped too, which shows that
  // nothing had been queued before the refusal was returned.
  Pump();
  EXPECT_EQ(form->Pages->PageCount(), c.pagesAfter);
  EXPECT_EQ(form->Pages->ActivePageIndex(), c.activeAfter);
  // -2: scrolled as far as the row goes.
  const StripLayout layout = Layout();
  // With -1 neither branch applies and the scroll position goes unchecked; those are the cases
  // about selecting and closing.
  if (c.firstVisibleAfter == -2) {
    EXPECT_EQ(layout.firstVisible, layout.maxFirst);
  } else if (c.firstVisibleAfter >= 0) {
    EXPECT_EQ(layout.firstVisible, c.firstVisibleAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TabStripAutomationPatterns, testing::ValuesIn(kPatternCases));

// --- elements and their parts --------------------------------------------------------------------

TEST_F(TabStripAutomation, AnElementStandsForItsPageWhereverThePageGoes) {
  // CloseActivePage below then removes One, the page in the middle, so that Two changes its index
  // while its element is held.
  form->Pages->SetActivePageIndex(1);
  const Ref<IRawElementProviderSimple> one = Element({RowPart::Tab, 1});
  const Ref<IRawElementProviderSimple> two = Element({RowPart::Tab, 2});
  // Copies the id into a vector so that it can be compared after the array is gone. The caller
  // owns the array and must destroy it. A null array gives an empty vector, which the size check
  // below reports.
  const auto runtimeId = [](IRawElementProviderSimple* element) {
    SAFEARRAY* id = nullptr;
    EXPECT_EQ(As<IRawElementProviderFragment>(element)->GetRuntimeId(&id), S_OK);
    std::vector<int> values;
    if (!id) return values;
    // The array has one dimension, so its first bound holds the number of elements. The indexes
    // passed on start at 0.
    for (LONG i = 0; i < static_cast<LONG>(id->rgsabound[0].cElements); ++i) {
      int value = 0;
      SafeArrayGetElement(id, &i, &value);
      values.push_back(value);
    }
    SafeArrayDestroy(id);
    return values;
  };
  const std::vector<int> idOfTwo = runtimeId(two.Get());
  ASSERT_EQ(idOfTwo.size(), 3u);
  // This leading value tells UI Automation to put the window's own id in front. The rest of the
  // array therefore has to be unique only within the row.
  EXPECT_EQ(idOfTwo[0], 3) << "UiaAppendRuntimeId";
  EXPECT_NE(runtimeId(one.Get()), idOfTwo);

  form->Pages->CloseActivePage();
  Pump();
  ASSERT_EQ(Captions(), (std::vector<std::wstring>{L"Zero", L"Two"}));
  VARIANT value;
  VariantInit(&value);
  // GetPropertyValue is called directly because the error code itself is wanted here: the element
  // must not start to answer for whichever tab has moved into its old place.
  EXPECT_EQ(one->GetPropertyValue(UIA_NamePropertyId, &value), uia::kElementNotAvailable) << "its page is gone";
  EXPECT_EQ(two->GetPropertyValue(UIA_NamePropertyId, &value), S_OK);
  EXPECT_EQ(ValueOf(value), Value(std::wstring(L"Two"))) << "now the second tab";
  VariantClear(&value);
  // The id has to survive the move, as clients use it to recognise an element. The place does
  // change: Two was third of three and is now second of two.
  EXPECT_EQ(runtimeId(two.Get()), idOfTwo);
  EXPECT_EQ(Property(two.Get(), UIA_PositionInSetPropertyId), Value(2L));
}

TEST_F(TabStripAutomation, ElementsAClientStillHoldsAnswerThatTheRowIsGone) {
  IRawElementProviderSimple* rowPointer = Row();
  // Row() gave no reference of its own, and the Ref on the next line will release one, so it is
  // added here. Without it the release would take away a reference that belongs to someone else.
  rowPointer->AddRef();
  const Ref<IRawElementProviderSimple> row(rowPointer);
  const Ref<IRawElementProviderSimple> tab = Element({RowPart::Tab, 0});
  const Ref<IRawElementProviderSimple> close = Element({RowPart::RowClose});
  // Destroys the form, and the row with it, while the three references are still held. From here
  // on only the elements may be used, not Strip() or Layout().
  form.reset();
  Pump();
  VARIANT value;
  VariantInit(&value);
  for (IRawElementProviderSimple* element : {row.Get(), tab.Get(), close.Get()}) {
    EXPECT_EQ(element->GetPropertyValue(UIA_NamePropertyId, &value), uia::kElementNotAvailable);
    Ref<IRawElementProviderFragment> next;
    // A close button has no children, so while the row lived the answer would have been success
    // with a null pointer. Afterwards the loss of the row must be reported first.
    EXPECT_EQ(As<IRawElementProviderFragment>(element)->Navigate(NavigateDirection_FirstChild, next.Out()),
              uia::kElementNotAvailable);
    UiaRect rect;
    EXPECT_EQ(As<IRawElementProviderFragment>(element)->get_BoundingRectangle(&rect), uia::kElementNotAvailable);
  }
  // Converting the element still works because the COM object outlives its part. It is the
  // pattern's call that must refuse.
  EXPECT_EQ(As<uia::IInvokeProvider>(close.Get())->Invoke(), uia::kElementNotAvailable);
  EXPECT_EQ(As<uia::ISelectionItemProvider>(tab.Get())->Select(), uia::kElementNotAvailable);
}

TEST_F(TabStripAutomation, TheRowFindsItsPartsAtAPointAndTheFocus) {
  form->Pages->SetActivePageIndex(1);
  Pump();
  const StripLayout layout = Layout();
  const Ref<IRawElementProviderFragmentRoot> root = As<IRawElementProviderFragmentRoot>(Row());
  // Layout rectangles are relative to the strip while UI Automation asks in screen coordinates.
  // The point is taken by value, so it can be mapped in place without changing the caller's
  // layout.
  const auto at = [&](POINT client) {
    MapWindowPoints(Strip().Handle(), HWND_DESKTOP, &client, 1);
    Ref<IRawElementProviderFragment> found;
    EXPECT_EQ(root->ElementProviderFromPoint(client.x, client.y, found.Out()), S_OK);
    return found ? Property(As<IRawElementProviderSimple>(found.Get()).Get(), UIA_NamePropertyId) : Value();
  };
  const RowWords& words = *WordsOfThisRun();
  EXPECT_EQ(at(testing_support::Centre(layout.Tab(2).caption)), Value(std::wstring(L"Two")));
  // Both close buttons act on the active page and so carry the same name, that of page One.
  EXPECT_EQ(at(testing_support::Centre(layout.activeClose)), Value(words.CloseName(1, Captions())));
  EXPECT_EQ(at(testing_support::Centre(layout.rowClose)), Value(words.CloseName(1, Captions())));

  // The rectangle of a tab is where it is on the screen.
  UiaRect rect{};
  ASSERT_EQ(As<IRawElementProviderFragment>(Element({RowPart::Tab, 2}).Get())->get_BoundingRectangle(&rect), S_OK);
  RECT expected = layout.Tab(2).rect;
  // A RECT is passed as two points, its corners, hence the count of 2. UiaRect holds a width and a
  // height instead of a second corner, which is why the checks below subtract.
  MapWindowPoints(Strip().Handle(), HWND_DESKTOP, reinterpret_cast<POINT*>(&expected), 2);
  EXPECT_EQ(rect.left, expected.left);
  EXPECT_EQ(rect.top, expected.top);
  EXPECT_EQ(rect.width, expected.right - expected.left);
  EXPECT_EQ(rect.height, expected.bottom - expected.top);

  Ref<IRawElementProviderFragment> focus;
  EXPECT_EQ(root->GetFocus(focus.Out()), S_OK);
  // No focused part is again success with a null pointer. Once the strip has the focus, the answer
  // is the active tab and not the row itself.
  EXPECT_FALSE(focus) << "the focus is not in the row";
  Strip().SetFocus();
  Pump();
  EXPECT_EQ(root->GetFocus(focus.Out()), S_OK);
  ASSERT_TRUE(focus);
  EXPECT_EQ(Property(As<IRawElementProviderSimple>(focus.Get()).Get(), UIA_NamePropertyId),
            Value(std::wstring(L"One")));
}

// The button that lists every page opens the list once the call has
// returned (the list is a menu, with a loop of its own), and says whether it
// is open; Collapse closes it.
TEST_F(TabStripAutomation, TheListButtonExpandsAndCollapsesTheListOfPages) {
  // The list button is part of a row that scrolls, so the three pages of the form would not be
  // enough.
  AddPages(20);
  Pump();
  const RowWords& words = *WordsOfThisRun();
  const Ref<IRawElementProviderSimple> button = Element({RowPart::PageList});
  ASSERT_TRUE(button);
  EXPECT_EQ(Property(button.Get(), UIA_NamePropertyId), Value(std::wstring(words.allPages)));
  EXPECT_EQ(Property(button.Get(), UIA_HelpTextPropertyId), Value(std::wstring(words.allPagesTip)));
  EXPECT_EQ(Property(button.Get(), UIA_ControlTypePropertyId), Value(50000L));
  IUnknown* provider = nullptr;
  ASSERT_EQ(button->GetPatternProvider(UIA_ExpandCollapsePatternId, &provider), S_OK);
  const Ref<IUnknown> unknown(provider);
  const Ref<uia::IExpandCollapseProvider> list = As<uia::IExpandCollapseProvider>(provider);
  ASSERT_TRUE(list);
  // Starts as the opposite of what is expected, so a call that succeeds without writing its result
  // is noticed. The variable inside the callback below starts with Collapsed for the same reason.
  uia::ExpandCollapseState state = uia::ExpandCollapseState_Expanded;
  EXPECT_EQ(list->get_ExpandCollapseState(&state), S_OK);
  EXPECT_EQ(state, uia::ExpandCollapseState_Collapsed);
  bool seenOpen = false;
  // Must be arranged before Expand. Once the menu is open its own loop holds this thread, and the
  // test body goes on only after the menu has closed; the callback runs inside that loop and
  // closes it.
  testing_support::WhenReady([] { return MenuOnScreen() != nullptr; },
                             [&] {
                               uia::ExpandCollapseState open = uia::ExpandCollapseState_Collapsed;
                               list->get_ExpandCollapseState(&open);
                               seenOpen = open == uia::ExpandCollapseState_Expanded;
                               EXPECT_EQ(list->Collapse(), S_OK);
                             });
  EXPECT_EQ(list->Expand(), S_OK);
  // The menu opens, is seen by the callback and closes again within this call. Expand has only
  // asked for it.
  Pump();
  EXPECT_TRUE(seenOpen);
  // Tells the two failures apart: a callback still waiting means that no menu appeared, while
  // seenOpen being false alone means that the state was wrong.
  EXPECT_TRUE(testing_support::NothingPending()) << "the list never opened";
  EXPECT_EQ(MenuOnScreen(), nullptr);
  EXPECT_EQ(list->get_ExpandCollapseState(&state), S_OK);
  EXPECT_EQ(state, uia::ExpandCollapseState_Collapsed);
  EXPECT_EQ(form->Pages->ActivePageIndex(), 0) << "nothing chosen";
}

// --- threads and failures ----------------------------------------------------------------------

// A client on a thread of its own, as UI Automation calls a provider from
// threads of its own.
class ClientThread {
 public:
  // The thread starts at once and receives the address of this object. That works because all
  // members are initialised before the body of the constructor runs.
  explicit ClientThread(std::function<void()> calls) : calls_(std::move(calls)) {
    thread_ = CreateThread(
        nullptr, 0,
        [](void* context) -> DWORD {
          auto& self = *static_cast<ClientThread*>(context);
          self.calls_();
          // Set after the calls have returned, so whoever sees 1 may read what they wrote.
          InterlockedExchange(&self.done_, 1);
          return 0;
        },
        this, 0, nullptr);
    EXPECT_NE(thread_, nullptr);
  }
  // Not copyable because the running thread holds a pointer to this very object.
  ClientThread(const ClientThread&) = delete;
  ClientThread& operator=(const ClientThread&) = delete;
  ~ClientThread() {
    if (!thread_) return;
    // The thread uses calls_ and done_, so it must have ended before the members go. No messages
    // are handled here, so a test should first let the client finish through one of the two
    // methods below.
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
  }
  // Handles this thread's messages until the client is done.
  bool FinishWhilePumping() {
    // Returns false if the limit is reached first. The tests check the result before they read
    // what the client recorded.
    return PumpUntil([this] { return done_ != 0; }, 10000);
  }
  // Waits for the client without handling a single message.
  bool FinishWithoutPumping() { return thread_ && WaitForSingleObject(thread_, 10000) == WAIT_OBJECT_0; }

 private:
  std::function<void()> calls_;
  HANDLE thread_ = nullptr;
  // Written by the client's thread and polled by this one, hence volatile here and the interlocked
  // write.
  volatile LONG done_ = 0;
};

// UI Automation may call from threads of its own: each call runs on the
// row's thread, which goes on handling messages meanwhile.
TEST_F(TabStripAutomation, CallsFromAnotherThreadRunOnTheWindowsThread) {
  // No thread has the id 0, so a handler that never ran cannot pass for one that ran here.
  DWORD changedOn = 0;
  form->Pages->OnChange = [&changedOn](TObject*) { changedOn = GetCurrentThreadId(); };
  const Ref<IRawElementProviderSimple> two = Element({RowPart::Tab, 2});
  // Filled by the client and read here only after it is done. It is declared before the client, so
  // if the test ends early the client's destructor waits for the thread while this still exists.
  // E_FAIL marks calls that were never made.
  struct {
    HRESULT name = E_FAIL;
    std::wstring text;
    HRESULT select = E_FAIL;
  } work;
  ClientThread client([&] {
    VARIANT value;
    VariantInit(&value);
    work.name = two->GetPropertyValue(UIA_NamePropertyId, &value);
    if (value.vt == VT_BSTR) work.text = value.bstrVal;
    VariantClear(&value);
    work.select = As<uia::ISelectionItemProvider>(two.Get())->Select();
  });
  EXPECT_TRUE(client.FinishWhilePumping());
  EXPECT_EQ(work.name, S_OK);
  EXPECT_EQ(work.text, L"Two");
  EXPECT_EQ(work.select, S_OK);
  EXPECT_EQ(form->Pages->ActivePageIndex(), 2);
  EXPECT_EQ(changedOn, GetCurrentThreadId()) << "the page control's handler ran on the window's thread";
}

// A call from another thread that the window's thread does not take in time
// (here it waits on that very call) answers that it timed out, and nothing
// of it runs later.
TEST_F(TabStripAutomation, ACallTheWindowsThreadCannotTakeTimesOut) {
  // Shortens the wait for as long as this object lives, so it must exist before the client starts.
  // At 300 the call gives up well within the 10000 that FinishWithoutPumping allows.
  const forms::WindowThreadWaitOverride shortWait(300);
  const Ref<IRawElementProviderSimple> two = Element({RowPart::Tab, 2});
  HRESULT select = E_FAIL;
  ClientThread client([&] { select = As<uia::ISelectionItemProvider>(two.Get())->Select(); });
  // This thread handles no message until the call has given up.
  EXPECT_TRUE(client.FinishWithoutPumping());
  EXPECT_EQ(select, uia::kTimeout);
  // Gives a call left in the queue its chance to run. If it were still carried out after the
  // timeout, page 2 would become active here.
  Pump();
  EXPECT_EQ(form->Pages->ActivePageIndex(), 0) << "nothing ran afterwards";
}

// While a modal dialog runs its loop, a call from another thread is taken
// (the loop handles it) and refused: the row is behind the dialog.
TEST_F(TabStripAutomation, ACallDuringAModalLoopIsTakenAndRefused) {
  const Ref<IRawElementProviderSimple> two = Element({RowPart::Tab, 2});
  const Ref<IRawElementProviderSimple> close = Element({RowPart::RowClose});
  HRESULT select = E_FAIL;
  HRESULT invoke = E_FAIL;
  auto dialog = MakeUnowned<TForm>(TForm::NoLayout{});
  // Arranged before ShowModal, which returns only after the dialog has its result. The condition
  // waits until the dialog is both modal and visible, since only then is the form behind it
  // disabled.
  testing_support::WhenReady([&] { return dialog->Modal() && IsWindowVisible(dialog->Handle()); },
                             [&] {
                               ClientThread client([&] {
                                 select = As<uia::ISelectionItemProvider>(two.Get())->Select();
                                 invoke = As<uia::IInvokeProvider>(close.Get())->Invoke();
                               });
                               // This thread is inside the callback, so it has to pump here for
                               // the client's calls to get through. Ending the dialog comes
                               // afterwards; the other way round the calls might find the form
                               // enabled again.
                               EXPECT_TRUE(client.FinishWhilePumping());
                               dialog->SetModalResult(mrCancel);
                             });
  dialog->ShowModal();
  EXPECT_TRUE(testing_support::NothingPending());
  EXPECT_EQ(select, uia::kElementNotEnabled);
  EXPECT_EQ(invoke, uia::kElementNotEnabled);
  // A refused call must leave nothing behind for the loop either, so the page and the count are
  // checked only after pumping.
  Pump();
  EXPECT_EQ(form->Pages->ActivePageIndex(), 0);
  EXPECT_EQ(form->Pages->PageCount(), 3);
}

// An element made while memory runs out at any step leaves the row's map of
// elements whole: the next call finds the element, or makes it.
TEST_F(TabStripAutomation, AnElementThatCouldNotBeMadeLeavesNothingHalfMade) {
  AddPages(10);
  // Each tab's element is made as a client first comes to it, from the one before.
  Ref<IRawElementProviderFragment> before;
  ASSERT_EQ(As<IRawElementProviderFragment>(Row())->Navigate(NavigateDirection_FirstChild, before.Out()), S_OK);
  // Each round allows one allocation more before memory runs out, so the failure moves through the
  // steps of making an element. Round 0 asks for tab 1 and round 6 for tab 7, which is why the
  // three pages of the form are not enough.
  for (long allowed = 0; allowed <= 6; ++allowed) {
    SCOPED_TRACE(testing::Message() << allowed << " allocations allowed");
    const int tab = 1 + static_cast<int>(allowed);
    const auto next = [&] {
      IRawElementProviderFragment* found = nullptr;
      const HRESULT result = before->Navigate(NavigateDirection_NextSibling, &found);
      // The reference is dropped inside the call: whether an element was made under this limit
      // does not matter, and keeping it would hide whether the row can find it again.
      if (found) found->Release();
      return result;
    };
    const testing_support::AnswerWithoutMemory answer = testing_support::CallWithoutMemory(next, allowed);
    // An exception must not leave a COM method, so running out of memory has to come back as a
    // result code. Which code is left open, as a larger allowance may let the call succeed.
    EXPECT_FALSE(answer.threw);
    Ref<IRawElementProviderFragment> found;
    // The same step with memory available again. Comparing captions shows that the element stands
    // for the right tab, and not just that there is one.
    ASSERT_EQ(before->Navigate(NavigateDirection_NextSibling, found.Out()), S_OK);
    ASSERT_TRUE(found);
    EXPECT_EQ(Property(As<IRawElementProviderSimple>(found.Get()).Get(), UIA_NamePropertyId),
              Value(form->Pages->Pages(tab)->Caption()));
    // The next round starts from this tab, so it asks for a neighbour that no client has reached
    // yet and whose element must still be made.
    before = std::move(found);
  }
}

}  // namespace
}  // namespace tabs_test
