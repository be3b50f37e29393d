// Class references: building through a reference loads the class's layout,
// and the instance test accepts the class and what derives from it.

#include "FormsFixture.h"
#include "forms/FormClass.h"

namespace forms_test {
namespace {

using FormClass = WithForms;

// Each row pairs a class reference with an object and the answer expected. The rows cover both
// directions of inheritance: a TTestForm reference accepts a TDerivedTestForm, but the reverse is
// refused. A button or edit on a form, and a null pointer, give false instead of throwing.
TEST_F(FormClass, InstanceTestAcceptsTheClassAndDerivedClassesOnly) {
  auto plain = MakeUnowned<TTestForm>();
  auto derived = MakeUnowned<TDerivedTestForm>();
  struct Case {
    const char* what;
    TFormClass type;
    const TObject* object;
    bool expected;
  } cases[] = {
      {"class itself", TFormClass::Of<TTestForm>(), plain.get(), true},
      {"derived instance", TFormClass::Of<TTestForm>(), derived.get(), true},
      {"base instance of derived class", TFormClass::Of<TDerivedTestForm>(), plain.get(), false},
      {"unrelated class", TFormClass::Of<TNoLayoutForm>(), plain.get(), false},
      {"TForm accepts every form", TFormClass::Of<TForm>(), derived.get(), true},
      {"a control is no form", TFormClass::Of<TTestForm>(), plain->Edit1, false},
      {"null", TFormClass::Of<TTestForm>(), nullptr, false},
  };
  // The row's label is printed on a failure, since all rows share this one line.
  for (const Case& c : cases) EXPECT_EQ(c.type.IsInstance(c.object), c.expected) << c.what;
}

TEST_F(FormClass, BuildingThroughAReferenceLoadsThatClassesLayout) {
  auto owner = MakeUnowned<TTestForm>();
  // Create gives back a plain reference because the owner holds the new form. It goes when owner
  // does, at the end of the test body and so before TearDown counts the forms left.
  TForm& built = TFormClass::Of<TDerivedTestForm>().Create(*owner);
  EXPECT_EQ(built.ClassName(), L"TDerivedTestForm");
  EXPECT_EQ(built.Owner(), owner.get());
  EXPECT_EQ(built.Name(), L"DerivedForm");
  // The cast is unchecked, so it relies on the reference having built exactly this class.
  EXPECT_EQ(static_cast<TDerivedTestForm&>(built).Edit1->Text(), L"derived");
  EXPECT_FALSE(built.Visible()) << "a new form starts hidden";
  auto unowned = TFormClass::Of<TTestForm>().CreateUnowned();
  EXPECT_EQ(unowned->Owner(), nullptr);
  EXPECT_EQ(static_cast<TTestForm&>(*unowned).Edit1->Text(), L"文本");
}

// The check sits in the constructor: a reference to a class that is no form never comes into
// being.
TEST_F(FormClass, OnlyFormClassesMakeFormReferences) {
  EXPECT_THROW(TFormClass{TButton::StaticClass}, EInvalidOperation);
}

}  // namespace
}  // namespace forms_test
