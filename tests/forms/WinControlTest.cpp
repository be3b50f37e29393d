// A control and its window through the owner tree: a destroyed control
// takes its window along and leaves no published field pointing at it, and
// a control owned elsewhere goes with the window it lives in. A control torn
// down while a handler runs stays in memory until the handler is done, and
// every call on it in the meantime does nothing.

#include "FormsFixture.h"
#include "forms/FormClass.h"
#include "tests/support/OutOfMemory.h"

#include <optional>

namespace forms_test {
namespace {

using WinControl = WithForms;

TEST_F(WinControl, DestroyingAControlReleasesItsWindowAndClearsThePublishedField) {
  auto form = MakeUnowned<TTestForm>();
  const HWND edit = form->Edit1->HandleNeeded();
  ASSERT_TRUE(IsWindow(edit));
  form->DestroyComponent(*form->Edit1);
  EXPECT_EQ(form->Edit1, nullptr);
  EXPECT_EQ(form->FindComponent(L"Edit1"), nullptr);
  EXPECT_FALSE(IsWindow(edit));
}

TEST_F(WinControl, AControlOwnedElsewhereGoesWithTheWindowItLivesIn) {
  auto owner = MakeUnowned<TTestForm>();
  auto site = MakeUnowned<TTestForm>();
  TForm& guest = TFormClass::Of<TTestForm>().Create(*owner);
  guest.ManualDock(*site);
  const int owned = owner->ComponentCount();
  site.reset();
  EXPECT_EQ(owner->ComponentCount(), owned - 1) << "the owner no longer holds the destroyed form";
  EXPECT_EQ(Screen->CustomFormCount(), 1);
}

// The memory runs out as the window is being made, when the window
// procedure ties the window to its form: the window is not made, and the
// error comes back to whoever asked for it.
TEST_F(WinControl, WithoutMemoryToTieItsWindowAFormGetsNoneAndTheErrorComesBack) {
  auto form = MakeUnowned<TTestForm>();
  std::optional<testing_support::OutOfMemory> out;
  bool outOfMemory = false;
  {
    const testing_support::FormCreationHook hook([&out](TForm&) { out.emplace(); });
    try {
      form->HandleNeeded();
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    }
    out.reset();
  }
  EXPECT_TRUE(outOfMemory);
  EXPECT_FALSE(form->HandleAllocated());
  EXPECT_NE(form->HandleNeeded(), nullptr) << "with memory back, the window is made";
}

TEST_F(WinControl, ACaptionEndsAtItsFirstNulBeforeAndAfterTheWindowIsMade) {
  auto form = MakeUnowned<TTestForm>();
  TEdit& edit = *form->Edit1;
  ASSERT_FALSE(edit.HandleAllocated());
  edit.SetText(std::wstring_view(L"前\0后", 3));
  EXPECT_EQ(edit.Text(), L"前");
  const HWND window = edit.HandleNeeded();
  wchar_t text[8]{};
  GetWindowTextW(window, text, 8);
  EXPECT_STREQ(text, L"前");
  EXPECT_EQ(edit.Text(), L"前");
}

// --- a control torn down while a handler runs ------------------------------------------

// What a handler still holds of a form it destroyed, and a live form beside it.
struct TornDown {
  TTestForm& form;
  TButton& button;
  TEdit& edit;
  TTestForm& site;
};

struct CallOnTornDown {
  const char* what;
  std::function<void(TornDown&)> call;
};

void PrintTo(const CallOnTornDown& row, std::ostream* out) { *out << row.what; }

class TornDownControl : public WithForms, public ::testing::WithParamInterface<CallOnTornDown> {};

TEST_P(TornDownControl, ReturnsAtOnceWithoutAWindowAParentOrAnEvent) {
  auto site = MakeUnowned<TTestForm>();
  site->Show();
  const int siteControls = site->ControlCount();
  auto form = MakeUnowned<TTestForm>();
  form->Show();
  int fired = 0;
  form->OnShow = [&fired](TObject*) { ++fired; };
  form->ActionButton->OnClick = [&fired](TObject*) { ++fired; };
  form->Edit1->OnChange = [&fired](TObject*) { ++fired; };
  TornDown gone{*form, *form->ActionButton, *form->Edit1, *site};
  {
    const HandlerScope handling;  // as in a handler that destroyed the form
    form.reset();
    EXPECT_EQ(gone.form.Edit1, nullptr) << "the form's published fields let go of its controls";
    EXPECT_EQ(gone.form.ActionButton, nullptr);
    EXPECT_FALSE(gone.form.OnShow) << "a torn-down control's events are cleared";
    EXPECT_FALSE(gone.button.OnClick);
    EXPECT_FALSE(gone.edit.OnChange);

    EXPECT_NO_THROW(GetParam().call(gone));

    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(gone.form.HandleAllocated());
    EXPECT_FALSE(gone.edit.HandleAllocated());
    EXPECT_EQ(gone.form.Parent(), nullptr);
    EXPECT_EQ(gone.edit.Parent(), nullptr);
    EXPECT_EQ(site->ControlCount(), siteControls) << "the live form took in a control that is about to be freed";
    EXPECT_EQ(Screen->CustomFormCount(), 1);
  }
  FreeReleasedComponents();
}

const CallOnTornDown kCallsOnTornDown[] = {
    {"the form's SetFocus", [](TornDown& t) { t.form.SetFocus(); }},
    {"a control's SetFocus", [](TornDown& t) { t.edit.SetFocus(); }},
    {"Show", [](TornDown& t) { t.form.Show(); }},
    {"Visible := true", [](TornDown& t) { t.form.SetVisible(true); }},
    {"ShowModal, which counts as closed", [](TornDown& t) { EXPECT_EQ(t.form.ShowModal(), mrCancel); }},
    {"Close", [](TornDown& t) { t.form.Close(); }},
    {"HandleNeeded", [](TornDown& t) { EXPECT_EQ(t.form.HandleNeeded(), nullptr); }},
    {"ManualDock into a live form", [](TornDown& t) { t.form.ManualDock(t.site); }},
    {"a control's Parent := a live form", [](TornDown& t) { t.edit.SetParent(&t.site); }},
    {"a button's Click", [](TornDown& t) { t.button.Click(); }},
    {"an edit's Text :=",
     [](TornDown& t) {
       t.edit.SetText(L"新的");
       EXPECT_EQ(t.edit.Text(), L"文本");
     }},
};

INSTANTIATE_TEST_SUITE_P(Calls, TornDownControl, ::testing::ValuesIn(kCallsOnTornDown));

}  // namespace
}  // namespace forms_test
