// A long seeded random walk through the real program: opening windows,
// switching and closing pages by mouse and keyboard, and editing fields
// through the input dialog with all kinds of text. After every step the
// program must match a model of what it should show (the tabs, the page
// that is visible, where the focus is, no error box), and hold no window or
// GDI object more than what is open.
//
// Each run walks from a few fixed seeds, so that a failure comes back on the
// next run. TABDOCK_SOAK_SEED=<seed> replays one walk instead, and
// TABDOCK_SOAK_SEED=random walks from a seed drawn afresh; TABDOCK_SOAK_STEPS
// sets the length. Every walk prints its seed, and a failure names it with
// the step.

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramFixture.h"
#include "Unit_edit.h"
#include "forms/Handles.h"
#include "tests/support/GdiObjects.h"

namespace program_test {
namespace {

using testing_support::Click;
using testing_support::ClickCloseBox;
using testing_support::GdiObjectsInUse;
using testing_support::ModalForm;
using testing_support::PressKey;
using testing_support::TypeText;
using testing_support::WhenReady;

const std::array<const wchar_t*, 3> kCaptions{L"窗口一", L"窗口二", L"窗口三"};
const std::array<const ClassInfo*, 3> kClasses{&TForm_one::StaticClass, &TForm_two::StaticClass,
                                               &TForm_three::StaticClass};

std::vector<std::wstring> Texts() {
  std::wstring longText;
  while (longText.size() < 30000) longText += L"长文本 long text \U0001F600 ";
  longText.resize(30000);
  return {L"",
          L"plain ASCII text",
          L"中文的文本",
          L"\U0001F600\U0001F680 emoji \U0001F469\u200D\U0001F4BB",
          L"e\u0301 combining a\u0308 marks",
          L"\u05E9\u05DC\u05D5\u05DD RTL \u0645\u0631\u062D\u0628\u0627",
          longText};
}

// What the program should show.
struct Model {
  std::vector<int> pages;  // the class (0, 1, 2) of each page after the navigation page
  int active = 0;          // the active page, 0 being the navigation page
  std::array<std::wstring, 3> texts;
};

class Soak : public WithProgram {
 protected:
  TForm* WindowOf(int cls) const {
    for (int i = 0; i < Screen->CustomFormCount(); ++i) {
      if (Screen->CustomForms(i)->InheritsFrom(*kClasses[static_cast<size_t>(cls)])) return Screen->CustomForms(i);
    }
    return nullptr;
  }
  static TEdit& FieldOf(TForm& form) { return *static_cast<TEdit*>(form.FindComponent(L"Edit1")); }

  void Open(int cls) {
    TButton* buttons[] = {Form_main->Button1, Form_main->Button2, Form_main->Button3};
    Click(*buttons[cls]);
    const auto it = std::find(model.pages.begin(), model.pages.end(), cls);
    if (it == model.pages.end()) {
      model.pages.push_back(cls);
      model.texts[static_cast<size_t>(cls)] = kCaptions[static_cast<size_t>(cls)];
      model.active = static_cast<int>(model.pages.size());
    } else {
      model.active = static_cast<int>(it - model.pages.begin()) + 1;
    }
  }

  void CloseActive(int how) {
    switch (how) {
      case 0: ClickRowClose(); break;
      case 1: ClickActiveTabClose(); break;
      default: PressKey(VK_F4, true); break;
    }
    onTabRow = how != 2;
    if (model.active > 0) {
      model.pages.erase(model.pages.begin() + (model.active - 1));
      model.active -= 1;
    }
  }

  void SwitchByKey(int which) {
    const int count = static_cast<int>(model.pages.size()) + 1;
    switch (which) {
      case 0: PressKey(VK_TAB, true); break;
      case 1: PressKey(VK_TAB, true, true); break;
      case 2: PressKey(VK_NEXT, true); break;
      default: PressKey(VK_PRIOR, true); break;
    }
    const bool forward = which == 0 || which == 2;
    model.active = (model.active + (forward ? 1 : count - 1)) % count;
  }

  void EditThroughDialog(const std::wstring& text, int ending) {
    const int cls = model.pages[static_cast<size_t>(model.active - 1)];
    TForm* window = WindowOf(cls);
    bool answered = false;
    WhenReady([] { return dynamic_cast<TForm_edit*>(ModalForm()) != nullptr; },
              [&] {
                auto& dialog = *static_cast<TForm_edit*>(ModalForm());
                EXPECT_EQ(dialog.Edit1->Text(), model.texts[static_cast<size_t>(cls)]);
                if (text.size() > 100) {
                  dialog.Edit1->SetText(text);  // pasted
                } else {
                  dialog.Edit1->SetFocus();
                  SendMessageW(dialog.Edit1->Handle(), EM_SETSEL, 0, -1);
                  SendMessageW(dialog.Edit1->Handle(), WM_CHAR, VK_BACK, 1);
                  TypeText(text);
                }
                if (ending == 0) Click(*dialog.btn_dy);
                if (ending == 1) Click(*dialog.RzBitBtn2);
                if (ending == 2) ClickCloseBox(dialog);
                answered = true;
              });
    Click(*static_cast<TButton*>(window->FindComponent(L"Button1")));
    ASSERT_TRUE(answered) << "the dialog did not open";
    const bool confirmed = ending == 0;
    if (cls == 0 ? (confirmed && !text.empty()) : confirmed) model.texts[static_cast<size_t>(cls)] = text;
  }

  void TypeIntoField(const std::wstring& text) {
    const int cls = model.pages[static_cast<size_t>(model.active - 1)];
    TEdit& field = FieldOf(*WindowOf(cls));
    field.SetFocus();
    SendMessageW(field.Handle(), EM_SETSEL, 0, -1);
    SendMessageW(field.Handle(), WM_CHAR, VK_BACK, 1);
    TypeText(text);
    model.texts[static_cast<size_t>(cls)] = text;
  }

  void Check() {
    if (!boxes->Seen().empty()) {
      const testing_support::MessageBoxSeen& box = boxes->Seen().front();
      FAIL() << "an error box appeared: " << testing::PrintToString(box.title) << ": "
             << testing::PrintToString(box.text);
    }
    std::vector<std::wstring> tabs{L"导航"};
    for (int cls : model.pages) tabs.push_back(kCaptions[static_cast<size_t>(cls)]);
    ASSERT_EQ(Tabs(), tabs);
    std::vector<std::wstring> windows = tabs;
    windows[0] = L"";  // the navigation page holds no window
    ASSERT_EQ(Windows(), windows);
    ASSERT_EQ(Pages().ActivePageIndex(), model.active);
    for (int i = 0; i < Pages().PageCount(); ++i) {
      ASSERT_EQ(IsWindowVisible(Pages().Pages(i)->Handle()) != FALSE, i == model.active) << "page " << i << " shown";
    }
    CheckFocus();
    for (int cls = 0; cls < 3; ++cls) {
      int found = 0;
      for (int i = 0; i < Screen->CustomFormCount(); ++i) {
        found += Screen->CustomForms(i)->InheritsFrom(*kClasses[static_cast<size_t>(cls)]) ? 1 : 0;
      }
      const bool open = std::find(model.pages.begin(), model.pages.end(), cls) != model.pages.end();
      ASSERT_EQ(found, open ? 1 : 0) << "windows of class " << cls;
      if (open) {
        ASSERT_TRUE(FieldOf(*WindowOf(cls)).Text() == model.texts[static_cast<size_t>(cls)]) << "field " << cls;
      }
    }
    ASSERT_EQ(Screen->Cursor(), crDefault);
    ASSERT_EQ(ModalForm(), nullptr);
    ASSERT_EQ(Screen->CustomFormCount(), 1 + static_cast<int>(model.pages.size()));
    // Each open page holds five windows: the page, the form, its label, field and button.
    ASSERT_EQ(CountThreadWindows(), baseWindows + 5 * model.pages.size()) << "native windows";
    if (gdiBaseline) {
      ASSERT_EQ(GdiCounter::Live(), *gdiBaseline) << "GDI objects held by the library";
    }
    ++checks;
  }

  // The focus is inside the visible page, or on the tab row after an action
  // there. The navigation page holds nothing to focus: while it shows, the
  // focus is on the tab row or on the main window's own buttons.
  void CheckFocus() {
    const HWND focus = GetFocus();
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    if (model.active == 0) {
      const bool outsidePages = IsChild(Form_main->Handle(), focus) && !IsChild(Pages().Handle(), focus);
      ASSERT_TRUE(focus == Strip().Handle() || outsidePages) << "the focus is in a hidden page";
      return;
    }
    if (onTabRow && focus == Strip().Handle()) return;
    ASSERT_TRUE(IsChild(Pages().Pages(model.active)->Handle(), focus)) << "the focus is outside the visible page";
  }

  Model model;
  std::unique_ptr<testing_support::MessageBoxWatcher> boxes;
  bool onTabRow = false;  // the last action was a click on the tab row
  size_t baseWindows = 0;
  std::optional<long> gdiBaseline;
  long systemGdiBaseline = 0;
  long checks = 0;
};

// How far the process's own count of GDI objects may rise above where it
// was when every window had been built once. It moves a little with the
// windows open and with what Wine keeps in its cache of device contexts
// (measured: within 6 over 4,000 steps); a leak in a kind of step that comes
// back grows past it over the walk.
constexpr long kSystemGdiSlack = 16;

// The walks of every run; each is long enough for the GDI check above to
// read the count a few times.
constexpr unsigned kFixedSeeds[] = {1, 2024, 3141592653};
constexpr long kStepsPerWalk = 4000;

// The seeds to walk from: the fixed ones, or the one the environment names
// ("random": drawn now). Zero seeds (none walked, the test fails) for a
// value that is neither.
std::vector<unsigned> WalkSeeds() {
  const char* text = std::getenv("TABDOCK_SOAK_SEED");
  if (!text) return {std::begin(kFixedSeeds), std::end(kFixedSeeds)};
  if (std::string_view(text) == "random") return {std::random_device{}()};
  char* end = nullptr;
  const unsigned long seed = std::strtoul(text, &end, 10);
  if (*text == '\0' || *end != '\0' || seed > UINT_MAX) return {};
  return {static_cast<unsigned>(seed)};
}

class SoakWalk : public Soak, public ::testing::WithParamInterface<unsigned> {};

TEST_P(SoakWalk, MatchesTheModelAndLeaksNothing) {
  const unsigned seed = GetParam();
  const char* stepsText = std::getenv("TABDOCK_SOAK_STEPS");
  const long steps = stepsText ? std::strtol(stepsText, nullptr, 10) : kStepsPerWalk;
  std::printf("soak: seed %u, %ld steps (replay: TABDOCK_SOAK_SEED=%u TABDOCK_SOAK_STEPS=%ld)\n", seed, steps, seed,
              steps);
  std::fflush(stdout);
  std::mt19937 random(seed);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::vector<std::wstring> texts = Texts();
  boxes = std::make_unique<testing_support::MessageBoxWatcher>();

  // The row makes its tooltip window the first time the pointer crosses it.
  // The walk starts after that, so the only windows that come and go are the
  // pages'.
  SendMessageW(Strip().Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  ASSERT_NE(Strip().ToolTips(), nullptr);
  baseWindows = CountThreadWindows();
  long dialogs = 0;
  for (long step = 1; step <= steps; ++step) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step);
    const int action = pick(100);
    onTabRow = false;
    std::string what;
    if (action < 20) {
      const int cls = pick(3);
      what = "open window " + std::to_string(cls + 1);
      Open(cls);
    } else if (action < 35) {
      const int tab = pick(static_cast<int>(model.pages.size()) + 1);
      what = "click tab " + std::to_string(tab);
      ClickTab(tab);
      model.active = tab;
      onTabRow = true;
    } else if (action < 45) {
      const int which = pick(4);
      what = "switch by key " + std::to_string(which);
      SwitchByKey(which);
    } else if (action < 60) {
      const int how = pick(3);
      what = "close the active page, way " + std::to_string(how);
      CloseActive(how);
    } else if (action < 90) {
      if (model.active > 0) {
        const size_t text = static_cast<size_t>(pick(static_cast<int>(texts.size())));
        const int ending = pick(3);
        what = "edit through the dialog, text " + std::to_string(text) + ", ending " + std::to_string(ending);
        EditThroughDialog(texts[text], ending);
        ++dialogs;
      }
    } else if (model.active > 0) {
      const size_t text = static_cast<size_t>(pick(static_cast<int>(texts.size()) - 1));
      what = "type into the field, text " + std::to_string(text);
      TypeIntoField(texts[text]);
    }
    SCOPED_TRACE(what.empty() ? "nothing to do" : what);
    Check();
    // Every class and the dialog have been built once: from here on, GDI objects stay put.
    if (!gdiBaseline && dialogs > 0 && model.pages.size() == 3) {
      gdiBaseline = GdiCounter::Live();
      systemGdiBaseline = GdiObjectsInUse();
    }
    // The process's own count, read now and then against a bound.
    if (gdiBaseline && step % 1000 == 0) {
      EXPECT_LE(GdiObjectsInUse(), systemGdiBaseline + kSystemGdiSlack) << "GDI objects of the process";
    }
    if (HasFailure()) {
      std::printf("soak: failed at step %ld (TABDOCK_SOAK_SEED=%u)\n", step, seed);
      return;
    }
  }
  EXPECT_TRUE(gdiBaseline.has_value()) << "GDI objects were never counted: the walk never had every window open "
                                          "after a dialog";
  std::printf("soak: seed %u, %ld steps, %ld checks, %ld dialogs, GDI baseline %ld\n", seed, steps, checks, dialogs,
              gdiBaseline.value_or(-1));
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakWalk, ::testing::ValuesIn(WalkSeeds()),
                         [](const auto& walk) { return "seed" + std::to_string(walk.param); });
// A TABDOCK_SOAK_SEED that names no seed walks nowhere: that is a failure, not a pass.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SoakWalk);
TEST(SoakSeeds, TheEnvironmentNamesASeed) {
  EXPECT_FALSE(WalkSeeds().empty()) << "TABDOCK_SOAK_SEED is neither a number nor \"random\"";
}

}  // namespace
}  // namespace program_test
