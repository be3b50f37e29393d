// The main window: start-up, its layout and resizing, and the rule for
// closing pages.

#include "ProgramFixture.h"
#include "tests/support/Density.h"

namespace program_test {
namespace {

using testing_support::Click;

using MainWindow = WithProgram;

TEST_F(MainWindow, StartsWithTheNavigationPageAsTheApplicationsMainWindow) {
  EXPECT_EQ(Application->MainForm(), Form_main);
  EXPECT_TRUE(Application->MainFormOnTaskBar());
  EXPECT_EQ(Application->Title(), L"program_tests") << "the executable's name";
  EXPECT_EQ(Form_main->Caption(), L"Form_main");
  EXPECT_EQ(Form_main->Name(), L"Form_main");
  EXPECT_EQ(Form_main->Owner(), Application);
  EXPECT_EQ(Tabs(), (std::vector<std::wstring>{L"导航"}));
  EXPECT_EQ(Pages().ActivePage(), Form_main->TabSheet1);
  EXPECT_EQ(Form_main->TabSheet1->Owner(), Form_main);
  EXPECT_EQ(Pages().Owner(), Form_main);
  EXPECT_TRUE(GetWindowLongW(Form_main->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW) << "it has the taskbar button";

  EXPECT_EQ(Form_main->ClientWidth(), Scaled(959));
  EXPECT_EQ(Form_main->ClientHeight(), Scaled(602));
  EXPECT_EQ(Form_main->Button1->Caption(), L"Button1");
  EXPECT_EQ(Pages().Font().Name(), L"MS Sans Serif");
  EXPECT_EQ(Pages().Font().Height(), Scaled(-16));
  EXPECT_EQ(Form_main->Button2->Font().Name(), L"Tahoma");
  EXPECT_EQ(Pages().FixedDimension(), Scaled(26));
  EXPECT_TRUE(Pages().ShowCloseButton());
  EXPECT_TRUE(Pages().ShowCloseButtonOnActiveTab());
  EXPECT_TRUE(Pages().BoldCurrentTab());
  EXPECT_EQ(Pages().TextColors().Selected, clRed);
  EXPECT_TRUE(Pages().UseColoredTabs());
  EXPECT_FALSE(Pages().ShowFocusRect());
}

// The width of the icon the title bar (small) or the taskbar (big) shows for
// the window: its own, or else its class's.
int IconWidth(HWND window, WPARAM which, int classIndex) {
  auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, classIndex));
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

TEST_F(MainWindow, ShowsTheProgramsIconAtTheScreensDensity) {
  EXPECT_EQ(IconWidth(Form_main->Handle(), ICON_BIG, GCLP_HICON), testing_support::AtRunDpi({32, 48}));
  EXPECT_EQ(IconWidth(Form_main->Handle(), ICON_SMALL, GCLP_HICONSM), testing_support::AtRunDpi({16, 24}));
}

TEST_F(MainWindow, ResizingKeepsTheButtonsAndThePageControlAtTheBottom) {
  for (const SIZE client : {SIZE{959, 602}, SIZE{1200, 800}, SIZE{700, 560}, SIZE{959, 602}}) {
    Form_main->SetClientWidth(Scaled(client.cx));
    Form_main->SetClientHeight(Scaled(client.cy));
    testing_support::Pump();
    SCOPED_TRACE(testing::Message() << client.cx << "x" << client.cy);
    EXPECT_EQ(Form_main->Button1->Left(), Scaled(72));
    EXPECT_EQ(Form_main->Button1->Top(), Scaled(48));
    EXPECT_EQ(Form_main->Button3->Left(), Scaled(328));
    EXPECT_EQ(Pages().Height(), Scaled(487));
    EXPECT_EQ(Pages().Left(), Scaled(3));
    EXPECT_EQ(Pages().Width(), Form_main->ClientWidth() - 2 * Scaled(3));
    EXPECT_EQ(Pages().Top() + Pages().Height(), Form_main->ClientHeight() - Scaled(3));
  }
}

struct CloseRuleCase {
  int active;
  std::vector<std::wstring> after;
  int activeAfter;
};

class MainWindowCloseRule : public WithProgram, public ::testing::WithParamInterface<CloseRuleCase> {};

TEST_P(MainWindowCloseRule, AppliesToBothCloseButtons) {
  const CloseRuleCase& c = GetParam();
  for (const bool onTab : {false, true}) {
    SCOPED_TRACE(onTab ? "close button on the active tab" : "close button at the end of the row");
    Click(*Form_main->Button1);
    Click(*Form_main->Button2);
    Click(*Form_main->Button3);
    ASSERT_EQ(Tabs(), (std::vector<std::wstring>{L"导航", L"窗口一", L"窗口二", L"窗口三"}));
    Pages().SetActivePageIndex(c.active);
    if (onTab && c.active < 0) {
      EXPECT_FALSE(Strip().Layout().hasActiveClose);
    } else if (onTab) {
      ClickActiveTabClose();
    } else {
      ClickRowClose();
    }
    EXPECT_EQ(Tabs(), c.after);
    std::vector<std::wstring> windows = c.after;
    windows[0] = L"";  // the navigation page holds no window
    EXPECT_EQ(Windows(), windows) << "each tab shows its window's caption";
    EXPECT_EQ(Pages().ActivePageIndex(), c.activeAfter);
    // Start over for the other button.
    TearDown();
    SetUp();
  }
}

INSTANTIATE_TEST_SUITE_P(Indexes, MainWindowCloseRule,
                         ::testing::Values(CloseRuleCase{0, {L"导航", L"窗口一", L"窗口二", L"窗口三"}, 0},
                                           CloseRuleCase{1, {L"导航", L"窗口二", L"窗口三"}, 0},
                                           CloseRuleCase{3, {L"导航", L"窗口一", L"窗口二"}, 2},
                                           CloseRuleCase{-1, {L"导航", L"窗口一", L"窗口二", L"窗口三"}, -1}));

struct MiddleClickCase {
  int active;
  int clicked;
  std::vector<std::wstring> after;
  const wchar_t* activeAfter;
};

class MainWindowMiddleClick : public WithProgram, public ::testing::WithParamInterface<MiddleClickCase> {};

// The close rule is the page's own, whichever page is active: the navigation
// page never closes, and any other page may go from the background while
// the user stays on the page they are on.
TEST_P(MainWindowMiddleClick, AppliesToThePageClicked) {
  const MiddleClickCase& c = GetParam();
  Click(*Form_main->Button1);
  Click(*Form_main->Button2);
  Click(*Form_main->Button3);
  ASSERT_EQ(Tabs(), (std::vector<std::wstring>{L"导航", L"窗口一", L"窗口二", L"窗口三"}));
  Pages().SetActivePageIndex(c.active);
  MiddleClickTab(c.clicked);
  EXPECT_EQ(Tabs(), c.after);
  ASSERT_NE(Pages().ActivePage(), nullptr);
  EXPECT_EQ(Pages().ActivePage()->Caption(), c.activeAfter);
}

INSTANTIATE_TEST_SUITE_P(Pages, MainWindowMiddleClick,
                         ::testing::Values(MiddleClickCase{2, 0, {L"导航", L"窗口一", L"窗口二", L"窗口三"}, L"窗口二"},
                                           MiddleClickCase{3, 1, {L"导航", L"窗口二", L"窗口三"}, L"窗口三"},
                                           MiddleClickCase{0, 2, {L"导航", L"窗口一", L"窗口三"}, L"导航"},
                                           MiddleClickCase{1, 1, {L"导航", L"窗口二", L"窗口三"}, L"导航"},
                                           MiddleClickCase{0, 0, {L"导航", L"窗口一", L"窗口二", L"窗口三"}, L"导航"}));

TEST_F(MainWindow, ClosingAPageDestroysItsWindow) {
  Click(*Form_main->Button2);
  TForm_two* two = Open<TForm_two>();
  ASSERT_NE(two, nullptr);
  const HWND window = two->Handle();
  const int forms = Screen->CustomFormCount();
  ClickRowClose();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(Open<TForm_two>(), nullptr);
  EXPECT_EQ(Screen->CustomFormCount(), forms - 1);
}

// The system's colours as they were, put back however the test ends: other
// programs of the session share them.
class SystemColorsRestored {
 public:
  explicit SystemColorsRestored(std::vector<int> elements) : elements_(std::move(elements)) {
    for (const int element : elements_) colors_.push_back(GetSysColor(element));
  }
  SystemColorsRestored(const SystemColorsRestored&) = delete;
  SystemColorsRestored& operator=(const SystemColorsRestored&) = delete;
  ~SystemColorsRestored() { SetSysColors(static_cast<int>(elements_.size()), elements_.data(), colors_.data()); }

 private:
  std::vector<int> elements_;
  std::vector<COLORREF> colors_;
};

COLORREF PixelOf(const TWinControl& control, POINT at) {
  UpdateWindow(control.Handle());
  const HDC dc = GetDC(control.Handle());
  const COLORREF pixel = GetPixel(dc, at.x, at.y);
  ReleaseDC(control.Handle(), dc);
  return pixel;
}

// The user picks other colours while the program runs (the display settings
// do it from another process, as SetSysColors does here): the window's face
// and the tabs, which the layouts give in the system's colours, take the new
// ones at once, as a program started afterwards would.
TEST_F(MainWindow, TakesTheSystemsNewColoursWhileItRuns) {
  Click(*Form_main->Button1);
  const SystemColorsRestored restore({COLOR_BTNFACE});
  for (const COLORREF face : {RGB(20, 180, 40), RGB(190, 30, 160)}) {
    SCOPED_TRACE(testing::Message() << std::hex << face);
    const int element = COLOR_BTNFACE;
    ASSERT_TRUE(SetSysColors(1, &element, &face));
    testing_support::Pump();
    EXPECT_EQ(PixelOf(*Form_main, {Scaled(10), Scaled(10)}), face) << "the window's face";
    // The navigation page's tab, in the background now: its page has the
    // face's colour, shaded a little towards the shadow.
    const TabBox tab = Strip().Layout().Tab(0);
    const COLORREF shaded = PixelOf(Strip(), {tab.rect.left + 3, tab.rect.bottom - 3});
    const bool greenFace = GetGValue(face) > GetRValue(face);
    EXPECT_EQ(GetGValue(shaded) > GetRValue(shaded), greenFace) << "the tab, shaded " << std::hex << shaded;
  }
}

}  // namespace
}  // namespace program_test
