// The input dialog and the child windows' edit button: what ends up in the
// field for every way the dialog can end, what the dialog starts with, the
// disabled windows while it runs (screen readers included), and an error
// inside it.

#include <oleacc.h>

#include <functional>

#include "ProgramFixture.h"
#include "Unit_edit.h"
#include "tabs/UiaCore.h"
#include "tabs/UiaInterfaces.h"

namespace program_test {
namespace {

using testing_support::CancelPending;
using testing_support::Click;
using testing_support::ClickCloseBox;
using testing_support::MenuOnScreen;
using testing_support::MessageBoxWatcher;
using testing_support::ModalForm;
using testing_support::NothingPending;
using testing_support::PressKey;
using testing_support::PumpUntil;
using testing_support::TypeText;
using testing_support::WhenReady;

// Null both when nothing is modal and when the modal form is of another class, so a test can wait
// on it until the input dialog itself is up.
TForm_edit* OpenDialog() { return dynamic_cast<TForm_edit*>(ModalForm()); }

// Replaces the dialog's text the way a user does: select it all, type over it.
void TypeOver(TForm_edit& dialog, const std::wstring& text) {
  dialog.Edit1->SetFocus();
  // From 0 to -1 selects the whole text, so the first character typed replaces it.
  SendMessageW(dialog.Edit1->Handle(), EM_SETSEL, 0, -1);
  // Typing nothing would leave the selected text in place, so an empty text needs a backspace to
  // delete it. VK_BACK has the same value, 8, as the backspace character that WM_CHAR carries.
  if (text.empty()) {
    SendMessageW(dialog.Edit1->Handle(), WM_CHAR, VK_BACK, 1);
  } else {
    TypeText(text);
  }
}

enum class Ending { OkWithNewText, OkUnchanged, OkEmpty, CancelButton, CloseBox };

// Brings the open dialog to one of its endings. The two that cancel type "thrown away" first: if
// the typed text leaked into the result, it would differ from the text the dialog started with and
// the test would see it.
void End(TForm_edit& dialog, Ending ending) {
  switch (ending) {
    case Ending::OkWithNewText:
      TypeOver(dialog, L"新文本 new \U0001F600");
      Click(*dialog.btn_dy);
      break;
    case Ending::OkUnchanged: Click(*dialog.btn_dy); break;
    case Ending::OkEmpty:
      TypeOver(dialog, L"");
      Click(*dialog.btn_dy);
      break;
    case Ending::CancelButton:
      TypeOver(dialog, L"thrown away");
      Click(*dialog.RzBitBtn2);
      break;
    case Ending::CloseBox:
      TypeOver(dialog, L"thrown away");
      ClickCloseBox(dialog);
      break;
  }
}

struct FieldCase {
  const char* window;
  // A member pointer, so that a row can name the opening button without a main window at hand; the
  // test applies it to Form_main.
  TButton* TForm_main::*opener;
  Ending ending;
  const wchar_t* fieldAfter;  // null: as it was
};

class InputDialogField : public WithProgram, public ::testing::WithParamInterface<FieldCase> {};

// Opens a window through its button, puts a known text in its field, lets the dialog end as the
// row says and then compares the field. The same steps serve all three windows.
TEST_P(InputDialogField, FollowsTheRuleOfItsWindow) {
  const FieldCase& c = GetParam();
  Click(*(Form_main->*c.opener));
  TForm* window = WindowIn(Pages().ActivePage());
  ASSERT_NE(window, nullptr);
  // The windows are of different classes, so their controls are found by the names they share and
  // not through typed fields.
  auto& field = *static_cast<TEdit*>(window->FindComponent(L"Edit1"));
  auto& button = *static_cast<TButton*>(window->FindComponent(L"Button1"));
  field.SetText(L"原来的 text");

  bool answered = false;
  // The answer is arranged before the click, because Click does not return until the dialog has
  // ended. The flag shows afterwards that the dialog really opened, which an unchanged field alone
  // would not.
  WhenReady([] { return OpenDialog() != nullptr; },
            [&] {
              EXPECT_EQ(OpenDialog()->Edit1->Text(), L"原来的 text");
              End(*OpenDialog(), c.ending);
              answered = true;
            });
  Click(button);
  ASSERT_TRUE(answered);
  // A null in the row stands for the text set above. For window two, OkEmpty expects an empty
  // field, while CancelButton has null and so expects the starting text.
  EXPECT_EQ(field.Text(), c.fieldAfter ? c.fieldAfter : L"原来的 text") << c.window;
  EXPECT_EQ(ModalForm(), nullptr);
}

// The windows differ in one ending only. An empty text confirmed with OK leaves window one's field
// as it was, but empties the fields of windows two and three.
INSTANTIATE_TEST_SUITE_P(
    Table, InputDialogField,
    ::testing::Values(FieldCase{"one", &TForm_main::Button1, Ending::OkWithNewText, L"新文本 new \U0001F600"},
                      FieldCase{"one", &TForm_main::Button1, Ending::OkUnchanged, nullptr},
                      FieldCase{"one", &TForm_main::Button1, Ending::OkEmpty, nullptr},
                      FieldCase{"one", &TForm_main::Button1, Ending::CancelButton, nullptr},
                      FieldCase{"one", &TForm_main::Button1, Ending::CloseBox, nullptr},
                      FieldCase{"two", &TForm_main::Button2, Ending::OkWithNewText, L"新文本 new \U0001F600"},
                      FieldCase{"two", &TForm_main::Button2, Ending::OkUnchanged, nullptr},
                      FieldCase{"two", &TForm_main::Button2, Ending::OkEmpty, L""},
                      FieldCase{"two", &TForm_main::Button2, Ending::CancelButton, nullptr},
                      FieldCase{"two", &TForm_main::Button2, Ending::CloseBox, nullptr},
                      FieldCase{"three", &TForm_main::Button3, Ending::OkWithNewText, L"新文本 new \U0001F600"},
                      FieldCase{"three", &TForm_main::Button3, Ending::OkUnchanged, nullptr},
                      FieldCase{"three", &TForm_main::Button3, Ending::OkEmpty, L""},
                      FieldCase{"three", &TForm_main::Button3, Ending::CancelButton, nullptr},
                      FieldCase{"three", &TForm_main::Button3, Ending::CloseBox, nullptr}));

using InputDialog = WithProgram;

// Calls the dialog directly, without a window's button. A confirmed empty text, the cancel button
// and the close box all return an empty string, so a caller cannot tell these three apart by the
// string alone.
TEST_F(InputDialog, ExecShowReturnsTheConfirmedTextOrNothing) {
  struct Case {
    Ending ending;
    const wchar_t* result;
  } cases[] = {{Ending::OkWithNewText, L"新文本 new \U0001F600"},
               {Ending::OkUnchanged, L"起始"},
               {Ending::OkEmpty, L""},
               {Ending::CancelButton, L""},
               {Ending::CloseBox, L""}};
  for (const Case& c : cases) {
    WhenReady([] { return OpenDialog() != nullptr; }, [&] { End(*OpenDialog(), c.ending); });
    EXPECT_EQ(TForm_edit::Exec_Show(L"起始"), c.result);
    // An empty result is also what a dialog that never showed would give.
    EXPECT_TRUE(NothingPending()) << "the dialog never showed, ending " << static_cast<int>(c.ending);
    // If the dialog did not show, its callback is still waiting. It is dropped here so that it
    // cannot answer the dialog of the next case with the wrong ending.
    CancelPending();
  }
}

// Opens the dialog three times from the same window and leaves typed text behind each time. The
// empty text in the middle matters: a dialog that skipped an empty start would show what the
// layout or the previous round left there.
TEST_F(InputDialog, HasItsLayoutAndStartsFromTheCallersTextEveryTime) {
  Click(*Form_main->Button2);
  TForm_two* two = Open<TForm_two>();
  std::vector<TForm_edit*> dialogs;
  for (const wchar_t* text : {L"窗口二", L"", L"第二次"}) {
    two->Edit1->SetText(text);
    WhenReady([] { return OpenDialog() != nullptr; },
              [&] {
                TForm_edit& dialog = *OpenDialog();
                // Only the number of entries is used after the loop. The dialogs are destroyed by
                // then, so these pointers must not be followed.
                dialogs.push_back(&dialog);
                EXPECT_EQ(dialog.Edit1->Text(), text) << "not the layout's Edit1";
                EXPECT_EQ(dialog.Caption(), L"录入窗口");
                EXPECT_EQ(dialog.Label1->Caption(), L"录入");
                EXPECT_EQ(dialog.btn_dy->Caption(), L"确定");
                EXPECT_EQ(dialog.RzBitBtn2->Caption(), L"取消");
                EXPECT_EQ(dialog.btn_dy->ModalResult(), mrOk);
                // The cancel button ends the dialog with mrNo, not mrCancel, so code that checks
                // for a refusal has to compare with mrOk or allow for both.
                EXPECT_EQ(dialog.RzBitBtn2->ModalResult(), mrNo);
                EXPECT_EQ(dialog.ClientWidth(), Scaled(464));
                EXPECT_EQ(dialog.ClientHeight(), Scaled(258));
                EXPECT_EQ(dialog.Edit1->Left(), Scaled(176));
                EXPECT_EQ(dialog.btn_dy->Left(), Scaled(160));
                EXPECT_EQ(dialog.RzBitBtn2->Top(), Scaled(184));
                EXPECT_EQ(dialog.Owner(), nullptr) << "no component owner";
                // Closing with the box must discard this text: the next round expects its own
                // starting text, and the field must still hold 第二次 at the end.
                TypeOver(dialog, L"left behind");
                ClickCloseBox(dialog);
              });
    Click(*two->Button1);
  }
  ASSERT_EQ(dialogs.size(), 3u);
  EXPECT_EQ(two->Edit1->Text(), L"第二次");
  // The two forms left are the main window and window two.
  EXPECT_EQ(Screen->CustomFormCount(), 2) << "each dialog is gone once it closed";
}

// Checks the dialog from inside its own modal loop, then checks after it closes that the main
// window is enabled and active again and that the focus has returned to the button that was
// clicked.
TEST_F(InputDialog, KeepsTheApplicationDisabledAndBelongsToTheWindowThatOpenedIt) {
  Click(*Form_main->Button1);
  TForm_one* one = Open<TForm_one>();
  bool checked = false;
  WhenReady([] { return OpenDialog() != nullptr; },
            [&] {
              TForm_edit& dialog = *OpenDialog();
              EXPECT_FALSE(IsWindowEnabled(Form_main->Handle())) << "the main window and its pages are disabled";
              // The owner of a window is not its component owner, which is null for this dialog.
              // Windows lets only top-level windows own others, so the owner is the main window
              // and not the page inside it.
              EXPECT_EQ(GetWindow(dialog.Handle(), GW_OWNER), Form_main->Handle()) << "it stays above its opener";
              EXPECT_FALSE(GetWindowLongW(dialog.Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW) << "no taskbar button";
              EXPECT_EQ(GetActiveWindow(), dialog.Handle());
              // A click on the main window's buttons goes nowhere now.
              testing_support::ClickRefused(*Form_main->Button2);
              // Neither button is the default or the cancel button.
              dialog.Edit1->SetFocus();
              // The focus is on the field because a focused button would take Enter as its own
              // press, and the test would then not show whether the dialog has a default button.
              PressKey(VK_RETURN);
              PressKey(VK_ESCAPE);
              // The dialog stays on screen until its loop runs again: what
              // would end it is a modal result.
              EXPECT_EQ(dialog.ModalResult(), mrNone) << "Enter and Esc do not close the dialog";
              checked = true;
              // The dialog has to be ended here, or the click that opened it would not return.
              Click(*dialog.RzBitBtn2);
            });
  Click(*one->Button1);
  ASSERT_TRUE(checked);
  EXPECT_TRUE(IsWindowEnabled(Form_main->Handle()));
  EXPECT_EQ(GetFocus(), one->Button1->Handle()) << "the focus is back in the child window";
  EXPECT_EQ(GetActiveWindow(), Form_main->Handle());
}

// Nothing that a screen reader or an automation tool can do reaches the
// pages behind the dialog: with the dialog open, every action of either
// interface is refused and leaves the pages as they were, and the text the
// user then confirms lands in its field.
TEST_F(InputDialog, KeepsScreenReadersFromThePagesBehindIt) {
  // Window two is opened last, so it is the page on screen and the one that opens the dialog. The
  // actions below aim at the first tab and at the close button, and any that got through would
  // change the list of tabs or the active page.
  Click(*Form_main->Button1);
  Click(*Form_main->Button2);
  TForm_two* two = Open<TForm_two>();
  const std::vector<std::wstring> pages = Tabs();
  const HWND row = Strip().Handle();
  // Both interfaces are obtained before the dialog opens, as a screen reader would already hold
  // them. The refusal therefore has to come from each action and not from a failure to get the
  // object.
  IAccessible* accessible = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(row, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&accessible)),
            S_OK);
  IRawElementProviderSimple* automation = Strip().AutomationElement();
  ASSERT_NE(automation, nullptr);
  // The elements of the row: the tabs, then the close button at its end.
  const auto element = [&](int index) {
    IRawElementProviderFragment* fragment = nullptr;
    IRawElementProviderFragment* next = nullptr;
    automation->QueryInterface(__uuidof(IRawElementProviderFragment), reinterpret_cast<void**>(&fragment));
    fragment->Navigate(NavigateDirection_FirstChild, &next);
    fragment->Release();
    // Walks from sibling to sibling and releases each element it leaves, so only the returned one
    // holds a reference, which the caller must release. An index past the last element gives null.
    for (int i = 0; i < index && next; ++i) {
      IRawElementProviderFragment* sibling = nullptr;
      next->Navigate(NavigateDirection_NextSibling, &sibling);
      next->Release();
      next = sibling;
    }
    return next;
  };
  // Fetches a pattern from the element at the index, or null if the element or the pattern is
  // missing. The last parameter only names the interface wanted: its value is never read, so
  // callers pass a typed null. The caller owns the reference returned.
  const auto pattern = [&](int index, PATTERNID id, auto* typed) {
    IRawElementProviderFragment* part = element(index);
    IUnknown* provider = nullptr;
    if (part) {
      IRawElementProviderSimple* simple = nullptr;
      part->QueryInterface(__uuidof(IRawElementProviderSimple), reinterpret_cast<void**>(&simple));
      simple->GetPatternProvider(id, &provider);
      simple->Release();
      part->Release();
    }
    using Pattern = std::remove_pointer_t<decltype(typed)>;
    Pattern* result = nullptr;
    if (provider) provider->QueryInterface(__uuidof(Pattern), reinterpret_cast<void**>(&result));
    if (provider) provider->Release();
    return result;
  };
  // Makes the call, releases the provider and compares the answer. A null provider counts as a
  // failure, so an element that lacks the pattern cannot pass for one that refused.
  const auto refused = [](auto* provider, auto call, HRESULT expected) {
    if (!provider) return ::testing::AssertionFailure() << "no such pattern";
    const HRESULT result = call(provider);
    provider->Release();
    if (result != expected) {
      return ::testing::AssertionFailure() << "answered 0x" << std::hex << static_cast<unsigned long>(result);
    }
    return ::testing::AssertionSuccess();
  };
  // IAccessible numbers its children from 1, while the element lambda counts from 0. With three
  // tabs, the close button is child 4 here and element 3 there.
  const long rowClose = static_cast<long>(pages.size()) + 1;
  VARIANT tab;
  VariantInit(&tab);
  tab.vt = VT_I4;
  // Child 1 is the first tab, the same one that element(0) returns.
  tab.lVal = 1;
  VARIANT closeButton = tab;
  closeButton.lVal = rowClose;

  bool asked = false;
  WhenReady([] { return OpenDialog() != nullptr; },
            [&] {
              using namespace tabs::uia;
              // IAccessible reports the refusal as E_ACCESSDENIED; UI Automation, further down,
              // has its own code for an element that is not enabled.
              EXPECT_EQ(accessible->accSelect(SELFLAG_TAKESELECTION | SELFLAG_TAKEFOCUS, tab), E_ACCESSDENIED);
              EXPECT_EQ(accessible->accDoDefaultAction(tab), E_ACCESSDENIED);
              EXPECT_EQ(accessible->accDoDefaultAction(closeButton), E_ACCESSDENIED);
              // These three are never called through; they tell the pattern lambda which interface
              // to ask for.
              const auto select = static_cast<ISelectionItemProvider*>(nullptr);
              const auto invoke = static_cast<IInvokeProvider*>(nullptr);
              const auto scrollItem = static_cast<IScrollItemProvider*>(nullptr);
              EXPECT_TRUE(refused(
                  pattern(0, UIA_SelectionItemPatternId, select), [](ISelectionItemProvider* p) { return p->Select(); },
                  kElementNotEnabled));
              EXPECT_TRUE(refused(
                  pattern(0, UIA_ScrollItemPatternId, scrollItem),
                  [](IScrollItemProvider* p) { return p->ScrollIntoView(); }, kElementNotEnabled));
              EXPECT_TRUE(refused(
                  pattern(static_cast<int>(pages.size()), UIA_InvokePatternId, invoke),
                  [](IInvokeProvider* p) { return p->Invoke(); }, kElementNotEnabled));
              // Scrolling belongs to the row as a whole and not to one of its tabs, so this
              // provider comes from the row's own element.
              IScrollProvider* scroll = nullptr;
              automation->QueryInterface(__uuidof(IScrollProvider), reinterpret_cast<void**>(&scroll));
              // Asks for the left end and leaves the vertical position alone, which is what the
              // no-scroll value means to UI Automation.
              EXPECT_TRUE(refused(
                  scroll, [](IScrollProvider* p) { return p->SetScrollPercent(0, kScrollPatternNoScroll); },
                  kElementNotEnabled));
              IRawElementProviderFragment* first = element(0);
              ASSERT_NE(first, nullptr);
              EXPECT_EQ(first->SetFocus(), kElementNotEnabled);
              first->Release();
              // An action may answer with an error and still have posted its work, so the messages
              // are run before the pages are compared.
              testing_support::Pump();
              EXPECT_EQ(Tabs(), pages) << "every page is still there";
              EXPECT_EQ(Pages().ActivePage()->Caption(), L"窗口二");
              asked = true;
              TypeOver(*OpenDialog(), L"确认的文字");
              Click(*OpenDialog()->btn_dy);
            });
  Click(*two->Button1);
  accessible->Release();
  ASSERT_TRUE(asked);
  // Run once more with the dialog gone, so that a command held back while it was open would show
  // up now.
  testing_support::Pump();
  EXPECT_EQ(Tabs(), pages);
  EXPECT_EQ(two->Edit1->Text(), L"确认的文字") << "the confirmed text reached its field";
}

// Keys that another program posts to the windows behind the dialog reach no
// command of the row and move no focus: the page whose window opened the
// dialog stays, and the text then confirmed lands in its field.
TEST_F(InputDialog, KeepsKeysPostedToTheWindowsBehindItFromThem) {
  Click(*Form_main->Button1);
  Click(*Form_main->Button2);
  TForm_two* two = Open<TForm_two>();
  const std::vector<std::wstring> pages = Tabs();
  // The windows are read into the table before the dialog opens. The keys cover the row's
  // commands, the moves of the focus and a button press, each of which would change something the
  // loop compares.
  const struct {
    const char* keys;
    HWND to;
    UINT key;
    bool ctrl;
    bool shift;
  } posted[] = {
      {"Ctrl+W to the field", two->Edit1->Handle(), 'W', true, false},
      {"Ctrl+F4 to the field", two->Edit1->Handle(), VK_F4, true, false},
      {"Ctrl+Tab to the field", two->Edit1->Handle(), VK_TAB, true, false},
      {"Ctrl+1 to the field", two->Edit1->Handle(), '1', true, false},
      {"Tab to the field", two->Edit1->Handle(), VK_TAB, false, false},
      {"the left arrow to the row", Strip().Handle(), VK_LEFT, false, false},
      {"F6 to the field", two->Edit1->Handle(), VK_F6, false, false},
      {"Shift+F6 to the row", Strip().Handle(), VK_F6, false, true},
      {"Enter to the main window's button", Form_main->Button3->Handle(), VK_RETURN, false, false},
  };
  bool asked = false;
  WhenReady([] { return OpenDialog() != nullptr; },
            [&] {
              // Everything is compared again after each key, so a failure names the key that
              // caused it and a later key cannot undo the trace of an earlier one.
              for (const auto& p : posted) {
                testing_support::PostKey(p.to, p.key, p.ctrl, p.shift);
                EXPECT_EQ(Tabs(), pages) << p.keys;
                EXPECT_EQ(Pages().ActivePage()->Caption(), L"窗口二") << p.keys;
                EXPECT_TRUE(IsChild(OpenDialog()->Handle(), GetFocus())) << p.keys << ": the focus stays in the dialog";
              }
              // The four are the main window, windows one and two, and the dialog. Enter reaching
              // Button3 would have opened window three and made it five.
              EXPECT_EQ(Screen->CustomFormCount(), 4) << "no other dialog opened";
              asked = true;
              TypeOver(*OpenDialog(), L"确认的文字");
              Click(*OpenDialog()->btn_dy);
            });
  Click(*two->Button1);
  ASSERT_TRUE(asked);
  testing_support::Pump();
  EXPECT_EQ(Tabs(), pages);
  EXPECT_EQ(two->Edit1->Text(), L"确认的文字") << "the confirmed text reached its field";
}

// What another program sends to the controls behind the dialog, as tools
// that drive a program from outside send it: a click as the mouse gives it,
// a click posted, a press alone (the left button, or the middle one on a
// tab), Space, Enter, BM_CLICK. With the dialog open none of it acts: no
// handler runs, nothing takes the mouse, the row starts no repeat and
// raises no event, the focus stays in the dialog, and the text the user
// then confirms lands in its field. With no dialog the same input acts (a
// press alone: it takes the mouse), which shows that it is input that would.
enum class Sent { Click, PostedClick, PostedPress, MiddlePress, Space, Enter, BmClick };
enum class Behind { MainButton, ChildButton, RowClose, RowArrow, PageList, Tab };

struct SentCase {
  Sent sent;
  Behind to;
  bool dialogOpen;
};

// The texts are picked by the numeric value of Sent and Behind, so both arrays must keep the order
// of their enums, and a new value needs a text at the same position.
void PrintTo(const SentCase& c, std::ostream* out) {
  static const char* const sent[] = {"a click", "a posted click", "a posted press", "a middle press",
                                     "Space",   "Enter",          "BM_CLICK"};
  static const char* const to[] = {"the main window's Button3", "窗口二's Button1",           "the row's close button",
                                   "the row's right arrow",     "the row's page list button", "窗口一's tab"};
  *out << sent[static_cast<int>(c.sent)] << " to " << to[static_cast<int>(c.to)]
       << (c.dialogOpen ? ", the dialog open" : ", no dialog");
}

// Builds the same list twice, with the dialog open and without it, so that each refusal is paired
// with proof that the input would otherwise act. Each half has 2 x 6 button cases, 3 x 3 row cases
// and one middle press: 22, or 44 in all.
std::vector<SentCase> SentCases() {
  std::vector<SentCase> cases;
  for (const bool open : {true, false}) {
    for (const Behind to : {Behind::MainButton, Behind::ChildButton}) {
      for (const Sent sent :
           {Sent::Click, Sent::PostedClick, Sent::PostedPress, Sent::Space, Sent::Enter, Sent::BmClick}) {
        cases.push_back({sent, to, open});
      }
    }
    // The row has no keys of a button's, and no BM_CLICK.
    for (const Behind to : {Behind::RowClose, Behind::RowArrow, Behind::PageList}) {
      for (const Sent sent : {Sent::Click, Sent::PostedClick, Sent::PostedPress}) cases.push_back({sent, to, open});
    }
    cases.push_back({Sent::MiddlePress, Behind::Tab, open});
  }
  return cases;
}

class InputSentBehindTheDialog : public WithProgram, public ::testing::WithParamInterface<SentCase> {
 protected:
  // The window the input goes to, and where in it a click lands.
  struct Where {
    HWND window;
    POINT point;
  };
  // Gives the target's window and a point in its client coordinates, which is what mouse messages
  // carry. The parts of the row share one window, so only the point tells them apart. It reads the
  // layout as it is now, so the row must already have its final width and scroll position.
  Where Of(Behind to, TForm_two& two) {
    const auto centre = [](const TWinControl& c) {
      RECT r;
      GetClientRect(c.Handle(), &r);
      return testing_support::Centre(r);
    };
    const StripLayout layout = Strip().Layout();
    switch (to) {
      case Behind::MainButton: return {Form_main->Button3->Handle(), centre(*Form_main->Button3)};
      case Behind::ChildButton: return {two.Button1->Handle(), centre(*two.Button1)};
      case Behind::RowClose: return {Strip().Handle(), testing_support::Centre(layout.rowClose)};
      case Behind::RowArrow: return {Strip().Handle(), testing_support::Centre(layout.scrollRight)};
      case Behind::PageList: return {Strip().Handle(), testing_support::Centre(layout.pageList)};
      case Behind::Tab: return {Strip().Handle(), testing_support::Centre(layout.Tab(1).caption)};
    }
    return {};
  }

  static void Send(Sent sent, Where where) {
    const LPARAM at = MAKELPARAM(where.point.x, where.point.y);
    switch (sent) {
      case Sent::Click:
        SendMessageW(where.window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        // The press is handled before SendMessageW returns and may have destroyed the window, so
        // the release goes only to one that still exists.
        if (IsWindow(where.window)) SendMessageW(where.window, WM_LBUTTONUP, 0, at);
        break;
      // Posted input passes through the message queue and the loop that reads it, while sent input
      // goes straight to the window procedure. Both ways in have to be closed while the dialog is
      // open.
      case Sent::PostedClick:
        PostMessageW(where.window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(where.window, WM_LBUTTONUP, 0, at);
        break;
      case Sent::PostedPress: PostMessageW(where.window, WM_LBUTTONDOWN, MK_LBUTTON, at); break;
      case Sent::MiddlePress: PostMessageW(where.window, WM_MBUTTONDOWN, MK_MBUTTON, at); break;
      case Sent::Space: testing_support::PostKey(where.window, VK_SPACE); break;
      case Sent::Enter: testing_support::PostKey(where.window, VK_RETURN); break;
      case Sent::BmClick: PostMessageW(where.window, BM_CLICK, 0, 0); break;
    }
    // Handles what was posted before returning, so the caller can look at the results at once.
    testing_support::Pump();
  }
};

// The input dialogs open, the newest last.
std::vector<TForm*> DialogsOpen() {
  std::vector<TForm*> dialogs;
  for (int i = 0; i < Screen->CustomFormCount(); ++i) {
    // New forms are added at the end of the screen's list, which is what puts the newest dialog
    // last in the result.
    if (Screen->CustomForms(i)->InheritsFrom(TForm_edit::StaticClass)) dialogs.push_back(Screen->CustomForms(i));
  }
  return dialogs;
}

// Without a dialog, the input must act on its target; with one, it must change nothing, and the
// dialog must still deliver its text. Both halves share the setup, the watchers and the acted
// check, so they judge the same effect.
TEST_P(InputSentBehindTheDialog, ActsOnlyWithNoDialogOpen) {
  const SentCase& c = GetParam();
  Click(*Form_main->Button1);
  Click(*Form_main->Button2);
  TForm_two* two = Open<TForm_two>();
  two->Edit1->SetText(L"原来的文字");
  // Narrow enough for the row to scroll, with its arrows and list button.
  Form_main->SetClientWidth(Form_main->ClientWidth() / 4);
  // Starts at the left end so that the right arrow has somewhere to scroll to; at the far end a
  // click on it would do nothing even with no dialog open.
  Strip().ScrollTo(0);
  testing_support::Pump();
  ASSERT_TRUE(Strip().Layout().scrolls);
  ASSERT_TRUE(Strip().Layout().canScrollRight);
  ASSERT_TRUE(Application->InitializeCom());
  ASSERT_NE(Strip().AutomationElement(), nullptr) << "a client that hears the row's events";
  const std::vector<std::wstring> pages = Tabs();
  const int first = Strip().FirstVisible();
  // Worked out only after the resize and the scroll, since both move the parts of the row.
  const Where where = Of(c.to, *two);

  // What each control does when the input reaches it, should it: a menu or
  // a dialog that opens is seen and closed.
  bool menuOpened = false;
  bool dialogOpened = false;
  // The dialog already open must not count as one that the input opened. With it up, the watcher
  // waits for a second; with none, the first one counts.
  const size_t dialogsBefore = c.dialogOpen ? 1 : 0;
  const auto watchForWhatOpens = [&] {
    // A menu or dialog runs its own loop inside the handling of the input, so Send would not
    // return until it closes. These callbacks note that it opened and close it from within that
    // loop.
    WhenReady([] { return MenuOnScreen() != nullptr; },
              [&] {
                menuOpened = true;
                PostMessageW(MenuOnScreen(), WM_KEYDOWN, VK_ESCAPE, 0);
              });
    WhenReady([&] { return DialogsOpen().size() > dialogsBefore; },
              [&] {
                dialogOpened = true;
                DialogsOpen().back()->SetModalResult(mrNo);
              });
  };
  // Tells whether the input had its effect, judged by what that target changes. The mouse capture
  // is looked at first, because a press without a release gets no further than taking it.
  const auto acted = [&] {
    // A press that starts holds the mouse until its button comes up.
    if (GetCapture() == where.window) return true;
    switch (c.to) {
      case Behind::MainButton: return Open<TForm_three>() != nullptr;
      case Behind::ChildButton: return dialogOpened;
      case Behind::RowClose: return Tabs() != pages;
      case Behind::RowArrow: return Strip().FirstVisible() != first;
      case Behind::PageList: return menuOpened;
      // The tab receives only a middle press with no release, so taking the mouse is its one sign
      // and there is nothing more to look for.
      case Behind::Tab: return false;
    }
    return false;
  };

  if (!c.dialogOpen) {
    // Enter presses the button that has the focus, as in any dialog box.
    if (c.to == Behind::MainButton || c.to == Behind::ChildButton) SetFocus(where.window);
    // The watchers have to be waiting before the input is sent, since a menu or dialog may open
    // while Send is still running.
    watchForWhatOpens();
    Send(c.sent, where);
    testing_support::PumpFor(50);
    // Drops the watchers that saw nothing, so that they cannot react to something opened later.
    CancelPending();
    EXPECT_TRUE(acted()) << "the input acts when no dialog is open";
    // A press alone is let go of without acting.
    ReleaseCapture();
    testing_support::Pump();
    // The half without a dialog ends here; what follows is for an open dialog.
    return;
  }

  bool sent = false;
  WhenReady([] { return OpenDialog() != nullptr; },
            [&] {
              TForm_edit& dialog = *OpenDialog();
              // The log begins once the dialog is up, so events raised while it opened are not
              // held against the input.
              uia::RaisedEventLog events;
              watchForWhatOpens();
              Send(c.sent, where);
              testing_support::PumpFor(50);
              // The watchers go before the dialog is answered, so they play no part in how it
              // ends.
              CancelPending();
              EXPECT_FALSE(acted()) << "nothing acts behind the dialog";
              EXPECT_FALSE(menuOpened || dialogOpened) << "no menu and no other dialog opened";
              EXPECT_EQ(Tabs(), pages);
              EXPECT_EQ(Strip().FirstVisible(), first);
              EXPECT_EQ(GetCapture(), nullptr) << "nothing behind the dialog took the mouse";
              // KillTimer succeeds only if the timer exists, so false shows that the row has no
              // timer 1 running.
              EXPECT_FALSE(KillTimer(Strip().Handle(), 1)) << "the row's repeat did not start";
              EXPECT_TRUE(events.Events().empty()) << "screen readers heard of nothing done";
              EXPECT_TRUE(IsChild(dialog.Handle(), GetFocus())) << "the focus stays in the dialog";
              sent = true;
              // Ends the dialog in the normal way, to show that the input behind it did not
              // disturb the window waiting for its text.
              TypeOver(dialog, L"确认的文字");
              Click(*dialog.btn_dy);
            });
  Click(*two->Button1);
  ASSERT_TRUE(sent);
  testing_support::Pump();
  EXPECT_EQ(Tabs(), pages);
  EXPECT_EQ(two->Edit1->Text(), L"确认的文字") << "the confirmed text reached its field";
}

INSTANTIATE_TEST_SUITE_P(Table, InputSentBehindTheDialog, ::testing::ValuesIn(SentCases()));

// Makes the dialog fail while it is being shown. The error has to leave the modal call, be
// reported in a message box, and still leave the application enabled and the field untouched.
TEST_F(InputDialog, AnErrorInsideTheDialogDestroysItAndReachesTheDefaultHandler) {
  Click(*Form_main->Button3);
  TForm_three* three = Open<TForm_three>();
  three->Edit1->SetText(L"keep me");
  // Counted after window three is open and before the dialog exists, so an equal count at the end
  // means that the dialog is gone.
  const int forms = Screen->CustomFormCount();
  // The hook is given forms as they are created and picks out the input dialog by its class. It
  // stays in force until the end of the test.
  testing_support::FormCreationHook failing([](TForm& form) {
    if (form.InheritsFrom(TForm_edit::StaticClass)) form.OnShow = [](TObject*) { throw Exception(L"对话框坏了"); };
  });
  // In place before the click, because the message box opens as a result of it.
  MessageBoxWatcher boxes;
  Click(*three->Button1);
  // The box is waited for with messages running, and the checks below need at least one entry, so
  // the test stops here if none was seen.
  ASSERT_TRUE(PumpUntil([&] { return !boxes.Seen().empty(); }));
  EXPECT_EQ(boxes.Seen()[0].text, L"对话框坏了");
  EXPECT_EQ(boxes.Seen()[0].title, Application->Title());
  EXPECT_EQ(three->Edit1->Text(), L"keep me");
  EXPECT_EQ(Screen->CustomFormCount(), forms) << "the dialog is destroyed";
  // The main window is disabled while a dialog runs, and that has to be undone when the dialog
  // ends with an exception too.
  EXPECT_TRUE(IsWindowEnabled(Form_main->Handle()));
}

}  // namespace
}  // namespace program_test
