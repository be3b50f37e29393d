// Building forms from layouts: components, properties and handlers bound by
// name, and the message for each mistake a layout can make.

#include <string>

#include "FormsFixture.h"
#include "forms/Dpi.h"
#include "forms/FormClass.h"
#include "forms/LayoutLoader.h"

namespace forms_test {
namespace {

using testing_support::Click;

using LayoutLoader = WithForms;

// Constructing the form is what applies the layout, so the test only reads the result. The
// published fields come first: they are null until the loader binds them by name, and the checks
// below go through them.
TEST_F(LayoutLoader, BuildsTheTreeSetsPropertiesAndBindsByName) {
  auto form = MakeUnowned<TTestForm>();
  ASSERT_NE(form->Edit1, nullptr);
  ASSERT_NE(form->ActionButton, nullptr);
  EXPECT_EQ(form->Name(), L"TestForm");
  EXPECT_EQ(form->Caption(), L"测试窗口");
  EXPECT_EQ(form->Edit1->Name(), L"Edit1");
  EXPECT_EQ(form->Edit1->Parent(), form.get());
  EXPECT_EQ(form->Edit1->Owner(), form.get());
  EXPECT_EQ(form->Edit1->Text(), L"文本");
  EXPECT_EQ(form->Label1->Caption(), L"标签");
  EXPECT_EQ(form->OkButton->ModalResult(), mrOk);
  EXPECT_EQ(form->NoButton->ModalResult(), mrNo);
  // Counts the components the form owns, so adding one to the test layout or removing one changes
  // this number.
  EXPECT_EQ(form->ComponentCount(), 6);

  // Fonts: the form's own, inherited by ParentFont controls, and a control's own.
  EXPECT_EQ(form->Font().Name(), L"Tahoma");
  // The whole font is compared, as a ParentFont control takes over every part of the form's font
  // and not just its name.
  EXPECT_EQ(form->Edit1->Font(), form->Font());
  EXPECT_TRUE(form->Edit1->ParentFont());
  EXPECT_FALSE(form->Status->ParentFont());
  EXPECT_EQ(form->Status->Font().Name(), L"MS Sans Serif");
  EXPECT_EQ(form->Status->Font().Color(), clRed);
  EXPECT_EQ(form->Status->Font().Style(), static_cast<TFontStyles>(TFontStyle::fsBold));
  // RGB puts red in the low byte, so this also checks that the layout's red-first colour was
  // converted to the order Windows uses.
  EXPECT_EQ(form->Status->Color(), static_cast<TColor>(RGB(0xFF, 0xFF, 0xE0)));

  // The handler named in the layout runs on a real click, with its sender.
  form->Show();
  // Null until the handler has run, so a click that reaches no handler fails the comparison below.
  TObject* sender = nullptr;
  form->onAction = [&](TObject* s) { sender = s; };
  Click(*form->ActionButton);
  EXPECT_EQ(sender, form->ActionButton);
}

TEST_F(LayoutLoader, AlignedControlsFollowTheirParentWithMargins) {
  auto form = MakeUnowned<TTestForm>();
  // Layout numbers are design units, so the expected values are scaled in the same way as the
  // form's and the test does not depend on the display's DPI.
  const auto px = [&](int value) { return form->ScaleFromDesign(value); };
  // Status is expected along the bottom with margins of 8 at the sides and 4 below, and a height
  // of 30. The lambda reads the bounds and the client size anew on each call, so the same checks
  // serve before and after resizing.
  const auto expectBottomEdge = [&] {
    const RECT r = form->Status->BoundsRect();
    EXPECT_EQ(r.left, px(8));
    EXPECT_EQ(r.right, form->ClientWidth() - px(8));
    EXPECT_EQ(r.bottom, form->ClientHeight() - px(4));
    EXPECT_EQ(r.bottom - r.top, px(30));
  };
  expectBottomEdge();
  // The growth is in plain pixels: when the client area gets 123 wider, the right edge must move
  // by 123 while the left edge stays at its margin.
  form->SetClientWidth(form->ClientWidth() + 123);
  form->SetClientHeight(form->ClientHeight() + 45);
  expectBottomEdge();
  EXPECT_EQ(form->Edit1->Left(), px(60)) << "unaligned controls keep their place";
}

TEST_F(LayoutLoader, TabOrderFollowsTheLayout) {
  auto form = MakeUnowned<TTestForm>();
  // A null start asks for the form's first tab stop; passing that one back in gives the stop after
  // it.
  const HWND first = GetNextDlgTabItem(form->Handle(), nullptr, FALSE);
  EXPECT_EQ(first, form->Edit1->Handle());
  EXPECT_EQ(GetNextDlgTabItem(form->Handle(), first, FALSE), form->OkButton->Handle());
}

TEST_F(LayoutLoader, AMissingLayoutNamesTheClass) {
  try {
    TFormClass::Of<TNoLayoutForm>().CreateUnowned();
    FAIL() << "built a form without a layout";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), L"Resource TNoLayoutForm not found");
  }
  // The exception comes out of a form that is already partly built, so this checks that it was
  // taken off the screen's list again.
  EXPECT_EQ(Screen->CustomFormCount(), 0) << "the half-built form is gone";
}

struct LoaderCase {
  const char* text;
  int line;
  const wchar_t* problem;
};

class LayoutLoaderErrors : public WithForms, public ::testing::WithParamInterface<LoaderCase> {};

TEST_P(LayoutLoaderErrors, NameTheLayoutTheLineAndTheProblem) {
  const LoaderCase& bad = GetParam();
  auto form = MakeUnowned<TErrorForm>();
  try {
    // Parsing and applying share the try block, so a row may be refused at either step: the
    // duplicate name is already caught by the parser, while the unknown names and types are found
    // only against the form's class.
    ApplyLayout(*form, ParseLayout(L"TErrorForm", bad.text));
    FAIL() << "accepted: " << bad.text;
  } catch (const ELayoutError& e) {
    EXPECT_EQ(e.Line(), bad.line) << e.what();
    // Compared whole, unlike in the parser's tests, because these messages list the accepted
    // values or the range. A value added to one of those lists has to be added in the rows as
    // well.
    EXPECT_EQ(e.Problem(), bad.problem) << e.what();
    const std::wstring where = bad.line > 0 ? L", line " + std::to_wstring(bad.line) : L"";
    EXPECT_EQ(e.Message(), L"Layout TErrorForm" + where + L": " + bad.problem);
  }
}

#define FORM_AND_BUTTON "[ErrorForm: TErrorForm]\n[Button1: TButton in ErrorForm]\n"

INSTANTIATE_TEST_SUITE_P(
    Mistakes, LayoutLoaderErrors,
    ::testing::Values(
        LoaderCase{"[ErrorForm: TOtherForm]\n", 1, L"the layout describes TOtherForm, not TErrorForm"},
        LoaderCase{FORM_AND_BUTTON "[Gadget1: TGadget in ErrorForm]\n", 3, L"unknown component type TGadget"},
        LoaderCase{FORM_AND_BUTTON "Captoin = \"x\"\n", 3, L"unknown property Captoin of TButton"},
        LoaderCase{FORM_AND_BUTTON "Left = \"ten\"\n", 3, L"Left: malformed value: expected a number, found a text"},
        LoaderCase{FORM_AND_BUTTON "Width = -5\n", 3, L"Width: the value -5 is out of range (0 to 32767)"},
        LoaderCase{FORM_AND_BUTTON "Caption = Button\n", 3,
                   L"Caption: malformed value: expected a text in double quotes, found a name"},
        LoaderCase{FORM_AND_BUTTON "Align = alMiddle\n", 3,
                   L"Align: unknown value alMiddle (expected one of alNone, alTop, alBottom, alLeft, alRight, "
                   L"alClient)"},
        LoaderCase{FORM_AND_BUTTON "Visible = Maybe\n", 3,
                   L"Visible: unknown value Maybe (expected one of True, False)"},
        LoaderCase{FORM_AND_BUTTON "Color = clPlaid\n", 3, L"Color: unknown colour clPlaid"},
        LoaderCase{FORM_AND_BUTTON "Font.Style = [fsBold, fsWide]\n", 3,
                   L"Font.Style: unknown value fsWide (expected one of fsBold, fsItalic, fsUnderline, "
                   L"fsStrikeOut)"},
        LoaderCase{FORM_AND_BUTTON "ModalResult = 7\n", 3,
                   L"ModalResult: malformed value: expected a name, found a number"},
        LoaderCase{FORM_AND_BUTTON "ModalResult = mrMaybe\n", 3,
                   L"ModalResult: unknown value mrMaybe (expected one of mrNone, mrOk, mrCancel, mrAbort, mrRetry, "
                   L"mrIgnore, mrYes, mrNo, mrClose)"},
        LoaderCase{FORM_AND_BUTTON "OnClick = Button2Click\n", 3,
                   L"OnClick: unknown handler Button2Click (TErrorForm publishes no handler of that name)"},
        LoaderCase{FORM_AND_BUTTON "OnClick = CloseQuery\n", 3, L"OnClick: handler CloseQuery does not fit this event"},
        LoaderCase{"[ErrorForm: TErrorForm]\n[Button1: TEdit in ErrorForm]\n", 2,
                   L"Button1 is a TEdit, but TErrorForm publishes it as TButton"},
        LoaderCase{"[ErrorForm: TErrorForm]\nCaption = \"no button\"\n", 0,
                   L"the layout does not define Button1, which TErrorForm publishes"},
        LoaderCase{FORM_AND_BUTTON "[Button1: TButton in ErrorForm]\n", 3, L"duplicate component name Button1"}));

}  // namespace
}  // namespace forms_test
