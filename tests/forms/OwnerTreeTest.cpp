// The owner tree: who destroys whom, in which order, and what is left
// behind (nothing) when a component goes away.

#include <string>
#include <vector>

#include "FormsTest.h"
#include "forms/FormClass.h"

namespace forms_test {
namespace {

using testing_support::Click;

// A component that notes its name in a log when it is destroyed.
class TRecorder : public TComponent {
 public:
  // The log is borrowed and must outlive the recorder; the tests declare it before the root, so
  // that it is destroyed after it.
  TRecorder(TComponent* owner, std::vector<std::wstring>* log) : TComponent(owner), log_(log) {}
  // The name can still be read here, as the base part of the object is destroyed only after this
  // body.
  ~TRecorder() override { log_->push_back(Name()); }

 private:
  std::vector<std::wstring>* log_;
};

// The child belongs to the owner, so the reference is good only as long as the owner keeps it. The
// name is set after construction, when the child is already among the owner's components.
TRecorder& Child(TComponent& owner, const wchar_t* name, std::vector<std::wstring>* log) {
  TRecorder& child = Make<TRecorder>(owner, log);
  child.SetName(name);
  return child;
}

TEST(OwnerTree, OwnerDestroysWhatItOwnsLastFirstAndDepthFirst) {
  // Declared outside the inner block, so the log is still there to read once leaving the block has
  // destroyed the root.
  std::vector<std::wstring> log;
  {
    auto root = MakeUnowned<TRecorder>(&log);
    root->SetName(L"root");
    Child(*root, L"a", &log);
    TRecorder& b = Child(*root, L"b", &log);
    Child(b, L"b1", &log);
    Child(b, L"b2", &log);
    Child(*root, L"c", &log);
    EXPECT_EQ(root->ComponentCount(), 3);
    EXPECT_EQ(b.Owner(), root.get());
  }
  // Last first, c goes before b and b before a, and b2 and b1 go before their owner b. A derived
  // destructor's body runs before its base's, so each owner's children must be gone before its own
  // destructor starts; were they destroyed in the base destructor, root would be logged first.
  EXPECT_EQ(log, (std::vector<std::wstring>{L"c", L"b2", L"b1", L"b", L"a", L"root"}));
}

TEST(OwnerTree, DuplicateNamesUnderOneOwnerAreRefused) {
  std::vector<std::wstring> log;
  auto root = MakeUnowned<TRecorder>(&log);
  Child(*root, L"same", &log);
  TRecorder& other = Child(*root, L"other", &log);
  // Names are compared without regard to case, and a refused name must leave the old one in place.
  EXPECT_THROW(other.SetName(L"SAME"), Exception);
  EXPECT_EQ(other.Name(), L"other");
}

using OwnerTreeWindows = FormsTest;

TEST_F(OwnerTreeWindows, DestroyingAControlReleasesItsWindowAndClearsThePublishedField) {
  auto form = MakeUnowned<TTestForm>();
  // The handle is kept in a local because the field is null after the destruction, while IsWindow
  // can still be asked about the old handle.
  const HWND edit = form->Edit1->HandleNeeded();
  ASSERT_TRUE(IsWindow(edit));
  form->DestroyComponent(*form->Edit1);
  EXPECT_EQ(form->Edit1, nullptr);
  EXPECT_EQ(form->FindComponent(L"Edit1"), nullptr);
  EXPECT_FALSE(IsWindow(edit));
}

TEST_F(OwnerTreeWindows, FormsJoinTheScreenListWhenBuiltAndLeaveItWhenDestroyed) {
  auto first = MakeUnowned<TTestForm>();
  auto second = MakeUnowned<TTestForm>();
  ASSERT_EQ(Screen->CustomFormCount(), 2);
  EXPECT_EQ(Screen->CustomForms(0), first.get());
  EXPECT_EQ(Screen->CustomForms(1), second.get());
  const HWND window = first->Handle();
  first.reset();
  ASSERT_EQ(Screen->CustomFormCount(), 1);
  EXPECT_EQ(Screen->CustomForms(0), second.get());
  EXPECT_FALSE(IsWindow(window));
}

// The guest hangs on the host twice, as an owned component and as a docked window, and must still
// be destroyed just once. Both forms leave the screen's list, which goes from 2 to 0.
TEST_F(OwnerTreeWindows, ADockedFormGoesWithItsOwner) {
  auto host = MakeUnowned<TTestForm>();
  TForm& guest = TFormClass::Of<TTestForm>().Create(*host);
  guest.ManualDock(host.get());
  const HWND guestWindow = guest.Handle();
  EXPECT_EQ(Screen->CustomFormCount(), 2);
  host.reset();
  EXPECT_FALSE(IsWindow(guestWindow));
  EXPECT_EQ(Screen->CustomFormCount(), 0);
}

// Here owner and site are different forms. Destroying the site destroys the guest docked in it,
// and the guest must take itself off its owner's list, or the owner would later destroy it again.
// Of three forms only the owner is left.
TEST_F(OwnerTreeWindows, AControlOwnedElsewhereGoesWithTheWindowItLivesIn) {
  auto owner = MakeUnowned<TTestForm>();
  auto site = MakeUnowned<TTestForm>();
  TForm& guest = TFormClass::Of<TTestForm>().Create(*owner);
  guest.ManualDock(site.get());
  // Counted after the guest was created, so the number includes it.
  const int owned = owner->ComponentCount();
  site.reset();
  EXPECT_EQ(owner->ComponentCount(), owned - 1) << "the owner no longer holds the destroyed form";
  EXPECT_EQ(Screen->CustomFormCount(), 1);
}

TEST_F(OwnerTreeWindows, AFailedConstructionLeavesTheOwnerAsItWas) {
  auto owner = MakeUnowned<TTestForm>();
  const int components = owner->ComponentCount();
  // The form fails while it is being built for an owner that stays alive, so neither the owner's
  // components nor the screen's list may keep an entry for it.
  EXPECT_THROW(TFormClass::Of<TNoLayoutForm>().Create(*owner), EResNotFound);
  EXPECT_EQ(owner->ComponentCount(), components);
  EXPECT_EQ(Screen->CustomFormCount(), 1);
}

TEST_F(OwnerTreeWindows, AHandlerMayDestroyTheFormWhoseButtonItHandles) {
  // The test executable poisons freed memory: touching the destroyed form
  // or button after the handler returns would crash here.
  auto form = MakeUnowned<TTestForm>();
  form->Show();
  bool ran = false;
  form->onAction = [&](TObject* sender) {
    ran = true;
    EXPECT_EQ(sender, form->ActionButton);
    // This destroys the form whose onAction holds the running lambda, so nothing captured may be
    // used after it; that is why it is the last statement.
    form.reset();
  };
  // The click is sent by window handle, taken beforehand, as neither the form nor the button
  // object exists once the handler has run.
  const HWND button = form->ActionButton->Handle();
  Click(button);
  EXPECT_TRUE(ran);
  EXPECT_EQ(form, nullptr);
  EXPECT_FALSE(IsWindow(button));
  EXPECT_EQ(Screen->CustomFormCount(), 0);
}

}  // namespace
}  // namespace forms_test
