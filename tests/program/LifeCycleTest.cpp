// The program's whole life through its real entry function: start-up, pages,
// the main window closed, and RunTabdock returning the quit message's code
// with nothing left behind; and handlers that destroy their own sender from
// inside their own event, after which the program goes on, or ends cleanly.
//
// Everything here runs inside the program's own message loop. The user's
// steps are messages of their own, which the loop takes from the queue one
// at a time, as it takes a click: what the handlers of one step destroyed is
// freed before the next step runs, so a later step that reached it would
// read poisoned memory.

#include <objbase.h>
#include <oleacc.h>

#include <functional>

#include "ProgramFixture.h"
#include "Unit_edit.h"
#include "forms/Handles.h"

namespace program_test {
namespace {

using testing_support::Click;
using testing_support::ClickCloseBox;
using testing_support::ModalForm;
using testing_support::PressKey;
using testing_support::TypeText;
using testing_support::WhenReady;

using Steps = std::vector<std::function<void()>>;

bool MainWindowShows() { return Form_main && Form_main->HandleAllocated() && IsWindowVisible(Form_main->Handle()); }

// A program that does not end when it should would keep the test waiting
// for ever: after a while it is told to, and the test fails.
constexpr UINT kPatienceMilliseconds = 30000;

void CALLBACK GiveUp(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  ADD_FAILURE() << "the program was still running " << kPatienceMilliseconds << " ms after it started";
  PostQuitMessage(0);
}

// Runs the user's steps, each from a message of its own posted once the
// step before has returned.
class UserSteps {
 public:
  explicit UserSteps(Steps steps) : steps_(std::move(steps)) {
    static const ATOM kClass = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"program_test.UserSteps";
      return RegisterClassW(&wc);
    }();
    window_ = CreateWindowExW(0, MAKEINTATOM(kClass), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  UserSteps(const UserSteps&) = delete;
  UserSteps& operator=(const UserSteps&) = delete;
  ~UserSteps() { DestroyWindow(window_); }

  void Start() const { PostMessageW(window_, kStep, 0, 0); }
  size_t Left() const { return steps_.size() - next_; }

 private:
  static constexpr UINT kStep = WM_APP + 1;

  static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != kStep) return DefWindowProcW(window, msg, wParam, lParam);
    auto* self = reinterpret_cast<UserSteps*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || self->next_ >= self->steps_.size()) return 0;
    try {
      self->steps_[self->next_++]();
    } catch (const std::exception& e) {
      // A step that throws fails the test here: nothing may cross the
      // window procedure.
      ADD_FAILURE() << "a step threw: " << e.what();
    }
    if (self->next_ < self->steps_.size()) PostMessageW(window, kStep, 0, 0);
    return 0;
  }

  Steps steps_;
  size_t next_ = 0;
  HWND window_ = nullptr;
};

// The first step of every run: a screen reader asks the tab row for its
// object, which starts COM, so that the check at the end has something to see.
void AskTheRowForItsAccessibleObject() {
  IAccessible* accessible = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(Form_main->RzPageControl1->Strip().Handle(), static_cast<DWORD>(OBJID_CLIENT),
                                       __uuidof(IAccessible), reinterpret_cast<void**>(&accessible)),
            S_OK);
  accessible->Release();
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  EXPECT_EQ(com, S_FALSE) << "asking for the row's object did not start COM";
  if (SUCCEEDED(com)) CoUninitialize();
}

class LifeCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    windowsBefore_ = CountThreadWindows();
    gdiBefore_ = GdiCounter::Live();
  }

  void TearDown() override {
    testing_support::CancelPending();
    // Whatever a failed test left running goes, and the application is
    // ready for the next test, as the test executable's start made it.
    Application->Shutdown();
    Application->OnException = nullptr;
    Application->Initialize();
  }

  // Runs the program through its entry function while the user takes his
  // steps in its loop, once the main window shows, and checks what the
  // entry function returns and leaves behind.
  void RunProgram(Steps steps, int exitCode = 0) {
    steps.insert(steps.begin(), AskTheRowForItsAccessibleObject);
    {
      const UserSteps user(std::move(steps));
      WhenReady(MainWindowShows, [&user] { user.Start(); });
      const UINT_PTR patience = SetTimer(nullptr, 0, kPatienceMilliseconds, GiveUp);
      EXPECT_EQ(RunTabdock(), exitCode);
      KillTimer(nullptr, patience);
      EXPECT_EQ(user.Left(), 0u) << "the program ended before the user was done";
    }
    ExpectNothingLeft();
  }

  void ExpectNothingLeft() const {
    ExpectEveryWindowGone();
    EXPECT_EQ(GdiCounter::Live(), gdiBefore_) << "fonts, brushes or bitmaps outlived their windows";
    EXPECT_EQ(Screen->Cursor(), crDefault);
  }

  // What the program's end does at once, even inside a message: the memory
  // of what a handler on the stack still runs on (and the fonts it holds)
  // waits for the loop.
  void ExpectEveryWindowGone() const {
    EXPECT_EQ(Screen->CustomFormCount(), 0) << "every window is destroyed before the entry function returns";
    EXPECT_EQ(Form_main, nullptr) << "the main window's variable outlived it";
    EXPECT_EQ(CountThreadWindows(), windowsBefore_);
    // COM is uninitialised: initialising it now starts afresh (S_OK); a
    // thread that still had it would hear S_FALSE.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    EXPECT_EQ(com, S_OK) << "COM is still initialised";
    if (SUCCEEDED(com)) CoUninitialize();
  }

 private:
  size_t windowsBefore_ = 0;
  long gdiBefore_ = 0;
};

using Program = WithProgram;

TEST_F(LifeCycle, ClosingTheMainWindowEndsTheEntryFunctionWithEveryWindowGone) {
  RunProgram({
      [] { Click(*Form_main->Button1); },
      [] { Click(*Form_main->Button2); },
      [] { Click(*Form_main->Button3); },
      [] {
        ASSERT_EQ(Program::Tabs(), (std::vector<std::wstring>{L"导航", L"窗口一", L"窗口二", L"窗口三"}));
        Program::Open<TForm_three>()->Edit1->SetFocus();
      },
      [] { ClickCloseBox(*Form_main); },
  });
}

// The quit message's code is the entry function's result, whichever loop
// it reaches: here the input dialog's, with a page open behind it.
TEST_F(LifeCycle, TheEntryFunctionReturnsTheCodeOfTheQuitMessage) {
  RunProgram({
                 [] { Click(*Form_main->Button2); },
                 [] {
                   WhenReady([] { return dynamic_cast<TForm_edit*>(ModalForm()) != nullptr; },
                             [] { PostQuitMessage(3); });
                   Click(*Program::Open<TForm_two>()->Button1);
                 },
             },
             3);
}

// --- the session ends ------------------------------------------------------------------

// Logoff or shutdown: the system may end the process as soon as the main
// window returns from the message that says so, so by then every window is
// gone and COM is uninitialised, whatever loop was running; should the
// process go on, the entry function returns 0.
class LifeCycleSessionEnd : public LifeCycle, public ::testing::WithParamInterface<bool> {
 protected:
  void EndTheSession() {
    SendMessageW(Form_main->Handle(), WM_ENDSESSION, TRUE, 0);
    ExpectEveryWindowGone();
  }
};

TEST_P(LifeCycleSessionEnd, RunsTheWholeShutdownBeforeTheMessageReturns) {
  const bool withDialog = GetParam();
  RunProgram({
      [] { Click(*Form_main->Button2); },
      [this, withDialog] {
        if (!withDialog) return EndTheSession();
        WhenReady([] { return dynamic_cast<TForm_edit*>(ModalForm()) != nullptr; }, [this] { EndTheSession(); });
        Click(*Program::Open<TForm_two>()->Button1);
      },
  });
}

INSTANTIATE_TEST_SUITE_P(InputDialog, LifeCycleSessionEnd, ::testing::Bool(),
                         [](const auto& row) { return row.param ? "Open" : "Closed"; });

// --- handlers that destroy their own sender -----------------------------------------------

// The program after a handler destroyed something: the buttons still open
// windows, and each new one starts from its layout. Then the user closes it.
const Steps kUseOnceMoreAndClose = {
    [] {
      ASSERT_TRUE(MainWindowShows());
      Click(*Form_main->Button2);
    },
    [] {
      TForm_two* two = Program::Open<TForm_two>();
      ASSERT_NE(two, nullptr);
      EXPECT_EQ(Program::Pages().ActivePage()->Caption(), L"窗口二");
      EXPECT_EQ(two->Edit1->Text(), L"窗口二");
    },
    [] { ClickCloseBox(*Form_main); },
};

void DestroyMainWindow() { Application->DestroyComponent(*Form_main); }

struct DestroyingHandler {
  const char* what;
  // The user's steps: they set a handler that destroys its sender, and set
  // it off.
  Steps steps;
  // Whether the program is still there afterwards (the test then uses it
  // once more), or the handler ended it.
  bool programGoesOn;
};

void PrintTo(const DestroyingHandler& row, std::ostream* out) { *out << row.what; }

class LifeCycleHandlers : public LifeCycle, public ::testing::WithParamInterface<DestroyingHandler> {};

TEST_P(LifeCycleHandlers, WithoutTouchingWhatIsGone) {
  const DestroyingHandler& row = GetParam();
  SCOPED_TRACE(row.what);
  Steps steps = row.steps;
  if (row.programGoesOn) steps.insert(steps.end(), kUseOnceMoreAndClose.begin(), kUseOnceMoreAndClose.end());
  RunProgram(std::move(steps));
}

const DestroyingHandler kDestroyingHandlers[] = {
    {"the page control's OnClose destroys the page it is asked about, from a click on the close button",
     {[] { Click(*Form_main->Button2); },
      [] {
        Program::Pages().OnClose = [](TObject*, bool& AllowClose) {
          TRzTabSheet* page = Program::Pages().ActivePage();
          page->Owner()->DestroyComponent(*page);
          AllowClose = true;
        };
        Program::ClickRowClose();
      },
      [] {
        EXPECT_EQ(Program::Tabs(), (std::vector<std::wstring>{L"导航"}));
        Program::Pages().OnClose = [](TObject* Sender, bool& AllowClose) {
          Form_main->RzPageControl1Close(Sender, AllowClose);
        };
      }},
     true},
    {"the page control's OnClose destroys the window the page control is part of",
     {[] { Click(*Form_main->Button1); },
      [] {
        Program::Pages().OnClose = [](TObject*, bool&) { DestroyMainWindow(); };
        Program::ClickRowClose();
      }},
     false},
    {"the page control's OnClose closes the main window",
     {[] { Click(*Form_main->Button3); },
      [] {
        Program::Pages().OnClose = [](TObject*, bool& AllowClose) {
          Form_main->Close();
          AllowClose = true;
        };
        Program::ClickRowClose();
      }},
     false},
    {"the page control's OnChange destroys the window the page control is part of, from a key in the tab row",
     {[] { Click(*Form_main->Button1); },
      [] {
        Program::Pages().Strip().SetFocus();
        Program::Pages().OnChange = [](TObject*) { DestroyMainWindow(); };
        PressKey(VK_LEFT);
      }},
     false},
    {"a child window's button closes the page the window lives in",
     {[] { Click(*Form_main->Button2); },
      [] {
        TForm_two* two = Program::Open<TForm_two>();
        two->Button1->OnClick = [](TObject*) { Program::Pages().CloseActivePage(); };
        Click(*two->Button1);
      },
      [] { EXPECT_EQ(Program::Tabs(), (std::vector<std::wstring>{L"导航"})); }},
     true},
    {"a child window's page closes while the window's own button waits for its input dialog",
     {[] { Click(*Form_main->Button2); },
      [] {
        WhenReady([] { return dynamic_cast<TForm_edit*>(ModalForm()) != nullptr; },
                  [] {
                    auto* dialog = dynamic_cast<TForm_edit*>(ModalForm());
                    Program::Pages().CloseActivePage();
                    EXPECT_EQ(Program::Tabs(), (std::vector<std::wstring>{L"导航"}));
                    dialog->Edit1->SetFocus();
                    TypeText(L" 改过");
                    Click(*dialog->btn_dy);
                  });
        // The button's handler has an answer for its window's field, which
        // by then has gone with its page.
        Click(*Program::Open<TForm_two>()->Button1);
      },
      [] { EXPECT_EQ(ModalForm(), nullptr); }},
     true},
};

INSTANTIATE_TEST_SUITE_P(Handlers, LifeCycleHandlers, ::testing::ValuesIn(kDestroyingHandlers));

}  // namespace
}  // namespace program_test
