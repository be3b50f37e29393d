// The layout text format: what it accepts, and the line and problem it
// reports for each kind of mistake.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "forms/Exceptions.h"
#include "forms/LayoutDocument.h"

namespace forms_test {
namespace {

using forms::ELayoutError;
using forms::LayoutValue;
using forms::ParseLayout;
using namespace std::string_view_literals;

// One document mixes what the format allows: a byte order mark, both comment signs, both line
// endings, indentation, a blank line and the different kinds of value. The assertions on sizes
// stop the test before an index could run past the end.
TEST(LayoutDocument, ReadsBlocksPropertiesAndEveryKindOfValue) {
  const auto document = ParseLayout(L"TSample",
                                    "\xEF\xBB\xBF# comment\n"
                                    "[Form_x: TForm_x]\r\n"
                                    "Caption = \"导航 \\\"q\\\" \\\\ \\u00e9 \\U0001F600\"\n"
                                    "  ; another comment\n"
                                    "Font.Height = -11\n"
                                    "Font.Style = [fsBold, fsItalic]\n"
                                    "Empty = []\n"
                                    "Color = #FF8000\n"
                                    "\n"
                                    "[Button1: TButton in Form_x]\n"
                                    "OnClick = Button1Click\n");
  ASSERT_EQ(document.blocks.size(), 2u);
  const auto& form = document.blocks[0];
  EXPECT_EQ(form.name, L"Form_x");
  EXPECT_EQ(form.type, L"TForm_x");
  EXPECT_TRUE(form.parent.empty());
  EXPECT_EQ(form.line, 2);
  // Caption, Font.Height, Font.Style, Empty and Color: comments and blank lines add no property,
  // and the next header ends the block.
  ASSERT_EQ(form.properties.size(), 5u);
  EXPECT_EQ(form.properties[0].value.kind, LayoutValue::Kind::Text);
  EXPECT_EQ(form.properties[0].value.text, L"导航 \"q\" \\ \u00e9 \U0001F600");
  EXPECT_EQ(form.properties[1].value.integer, -11);
  EXPECT_EQ(form.properties[1].line, 5);
  EXPECT_EQ(form.properties[2].value.items, (std::vector<std::wstring>{L"fsBold", L"fsItalic"}));
  EXPECT_TRUE(form.properties[3].value.items.empty());
  EXPECT_EQ(form.properties[4].value.kind, LayoutValue::Kind::Rgb);
  // The digits keep the order they are written in, red first. A Windows COLORREF holds red in the
  // low byte, so the same colour would be 0x0080FF there.
  EXPECT_EQ(form.properties[4].value.integer, 0xFF8000);
  const auto& button = document.blocks[1];
  EXPECT_EQ(button.parent, L"Form_x");
  // A bare word is a Name and a quoted one is Text; the parser does not look up whether such a
  // handler exists.
  EXPECT_EQ(button.properties[0].value.kind, LayoutValue::Kind::Name);
  EXPECT_EQ(button.properties[0].value.text, L"Button1Click");
}

// One mistake and the report expected for it. The text is a string_view so that it can hold a NUL
// character, as the last row does with its sv literal. A line of 0 means that the problem belongs
// to the layout as a whole, such as one without any form.
struct BadLayout {
  std::string_view text;
  int line;
  const wchar_t* problem;
};

class LayoutDocumentErrors : public ::testing::TestWithParam<BadLayout> {};

// FAIL is reached only if the parser accepts the text. An exception of another type passes the
// catch by and is reported by the test framework as a failure.
TEST_P(LayoutDocumentErrors, NameTheLayoutTheLineAndTheProblem) {
  const BadLayout& bad = GetParam();
  try {
    ParseLayout(L"TSample", bad.text);
    FAIL() << "accepted: " << bad.text;
  } catch (const ELayoutError& e) {
    EXPECT_EQ(e.Layout(), L"TSample");
    EXPECT_EQ(e.Line(), bad.line) << e.what();
    // The problem is matched as a part of the message, so the rows need only its telling words.
    EXPECT_NE(e.Problem().find(bad.problem), std::wstring::npos) << e.what();
    const std::wstring prefix =
        bad.line > 0 ? L"Layout TSample, line " + std::to_wstring(bad.line) + L": " : L"Layout TSample: ";
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the prefix.
    EXPECT_EQ(e.Message().rfind(prefix, 0), 0u) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, LayoutDocumentErrors,
    ::testing::Values(BadLayout{"", 0, L"describes no form"}, BadLayout{"# only a comment\n", 0, L"describes no form"},
                      BadLayout{"Caption = \"x\"\n", 1, L"comes before any [component] header"},
                      BadLayout{"[Form_x TForm_x]\n", 1, L"expected :"},
                      BadLayout{"[Form_x: TForm_x\n", 1, L"expected ]"},
                      BadLayout{"[Form_x: TForm_x] junk\n", 1, L"unexpected text after the header"},
                      BadLayout{"[Form_x: TForm_x in Other]\n", 1, L"has no parent"},
                      BadLayout{"[Form_x: TForm_x]\n[Button1: TButton]\n", 2, L"needs a parent"},
                      BadLayout{"[Form_x: TForm_x]\n[Button1: TButton in Panel1]\n", 2, L"unknown parent Panel1"},
                      BadLayout{"[Form_x: TForm_x]\n[B: TButton in Form_x]\n[b: TEdit in Form_x]\n", 3,
                                L"duplicate component name b"},
                      BadLayout{"[Form_x: TForm_x]\nCaption \"x\"\n", 2, L"expected = after the property name"},
                      BadLayout{"[Form_x: TForm_x]\nCaption =\n", 2, L"the value is missing"},
                      BadLayout{"[Form_x: TForm_x]\nLeft = 12px\n", 2, L"malformed number"},
                      BadLayout{"[Form_x: TForm_x]\nLeft = 99999999999\n", 2, L"out of range"},
                      BadLayout{"[Form_x: TForm_x]\nLeft = 1 2\n", 2, L"unexpected text after the value"},
                      BadLayout{"[Form_x: TForm_x]\nCaption = \"open\n", 2, L"no closing quote"},
                      BadLayout{"[Form_x: TForm_x]\nCaption = \"\\q\"\n", 2, L"unknown escape"},
                      BadLayout{"[Form_x: TForm_x]\nCaption = \"\\u12\"\n", 2, L"hexadecimal digits"},
                      BadLayout{"[Form_x: TForm_x]\nCaption = \"\\uD800\"\n", 2, L"not a Unicode character"},
                      BadLayout{"[Form_x: TForm_x]\nFont.Style = [fsBold\n", 2, L"] to close the set"},
                      BadLayout{"[Form_x: TForm_x]\nColor = #12345\n", 2, L"#RRGGBB"},
                      BadLayout{"[Form_x: TForm_x]\nCaption = @\n", 2, L"malformed value"},
                      BadLayout{"[Form_x: TForm_x]\nCaption = \"\xC3\x28\"\n", 2, L"not valid UTF-8"},
                      BadLayout{"[Form_x: TForm_x]\n\nCaption = \"前\0后\"\n"sv, 3, L"NUL character"}));

}  // namespace
}  // namespace forms_test
