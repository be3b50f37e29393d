// Components and the owner tree: who destroys whom, in which order, names
// under one owner, and an owner left as it was when a construction fails.

#include <string>
#include <vector>

#include "FormsFixture.h"
#include "forms/FormClass.h"

namespace forms_test {
namespace {

// A component that notes its name in a log when it is destroyed.
class TRecorder : public TComponent {
 public:
  TRecorder(TComponent* owner, std::vector<std::wstring>* log) : TComponent(owner), log_(log) {}
  ~TRecorder() override { log_->push_back(Name()); }

 private:
  std::vector<std::wstring>* log_;
};

TRecorder& Child(TComponent& owner, const wchar_t* name, std::vector<std::wstring>* log) {
  TRecorder& child = Make<TRecorder>(owner, log);
  child.SetName(name);
  return child;
}

TEST(Component, OwnerDestroysWhatItOwnsLastFirstAndDepthFirst) {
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
  EXPECT_EQ(log, (std::vector<std::wstring>{L"c", L"b2", L"b1", L"b", L"a", L"root"}));
}

TEST(Component, DuplicateNamesUnderOneOwnerAreRefused) {
  std::vector<std::wstring> log;
  auto root = MakeUnowned<TRecorder>(&log);
  Child(*root, L"same", &log);
  TRecorder& other = Child(*root, L"other", &log);
  EXPECT_THROW(other.SetName(L"SAME"), Exception);
  EXPECT_EQ(other.Name(), L"other");
}

using ComponentWithForms = WithForms;

TEST_F(ComponentWithForms, AFailedConstructionLeavesTheOwnerAsItWas) {
  auto owner = MakeUnowned<TTestForm>();
  const int components = owner->ComponentCount();
  EXPECT_THROW(TFormClass::Of<TNoLayoutForm>().Create(*owner), EResNotFound);
  EXPECT_EQ(owner->ComponentCount(), components);
  EXPECT_EQ(Screen->CustomFormCount(), 1);
}

}  // namespace
}  // namespace forms_test
