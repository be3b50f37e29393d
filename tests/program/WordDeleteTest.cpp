// Ctrl+Backspace in the program's fields, a child window's and the input
// dialog's: the word before the caret goes (the selection, when there is
// one), and Ctrl+Z brings it back.

#include <tuple>
#include <utility>

#include "ProgramFixture.h"
#include "Unit_edit.h"

namespace program_test {
namespace {

using testing_support::Click;
using testing_support::ModalForm;
using testing_support::PressKey;
using testing_support::WhenReady;

enum class Field { ChildWindow, InputDialog };

void PrintTo(Field field, std::ostream* out) {
  *out << (field == Field::ChildWindow ? "a child window's field" : "the input dialog's field");
}

struct WordDeleteCase {
  const char* what;
  const wchar_t* text;
  DWORD start;  // the selection; the caret alone where start and end meet
  DWORD end;
  const wchar_t* afterDelete;
};

void PrintTo(const WordDeleteCase& c, std::ostream* out) { *out << c.what; }

const WordDeleteCase kWordDeletes[] = {
    {"after the last word", L"hello world", 11, 11, L"hello "},
    {"inside a word", L"hello world", 8, 8, L"hello rld"},
    {"at a word's start", L"hello world", 6, 6, L"world"},
    {"after spaces", L"hello   world  ", 15, 15, L"hello   "},
    {"after Chinese text", L"窗口一 新 text", 10, 10, L"窗口一 新 "},
    {"a selection", L"hello world", 2, 9, L"held"},
    {"a selection made leftwards", L"hello world", 9, 2, L"held"},
    {"at the start", L"hello", 0, 0, L"hello"},
};

// Ctrl+Backspace, then Ctrl+Z, in a field: its text after each.
std::pair<std::wstring, std::wstring> DeleteAndUndo(TEdit& field, const WordDeleteCase& c) {
  field.SetFocus();
  SendMessageW(field.Handle(), EM_SETSEL, c.start, c.end);
  PressKey(VK_BACK, true);
  std::wstring deleted = field.Text();
  PressKey('Z', true);
  return {std::move(deleted), field.Text()};
}

class WordDelete : public WithProgram, public ::testing::WithParamInterface<std::tuple<Field, WordDeleteCase>> {};

TEST_P(WordDelete, TakesTheWordBeforeTheCaretAsOneStepThatCtrlZUndoes) {
  const auto& [field, c] = GetParam();
  Click(*Form_main->Button1);
  TForm_one& one = *Open<TForm_one>();
  one.Edit1->SetText(c.text);
  std::pair<std::wstring, std::wstring> seen;
  if (field == Field::ChildWindow) {
    seen = DeleteAndUndo(*one.Edit1, c);
  } else {
    WhenReady([] { return dynamic_cast<TForm_edit*>(ModalForm()) != nullptr; },
              [&] {
                auto& dialog = *dynamic_cast<TForm_edit*>(ModalForm());
                seen = DeleteAndUndo(*dialog.Edit1, c);
                Click(*dialog.RzBitBtn2);
              });
    Click(*one.Button1);
  }
  EXPECT_EQ(seen.first, c.afterDelete);
  EXPECT_EQ(seen.second, c.text) << "Ctrl+Z brings the text back";
}

INSTANTIATE_TEST_SUITE_P(Table, WordDelete,
                         ::testing::Combine(::testing::Values(Field::ChildWindow, Field::InputDialog),
                                            ::testing::ValuesIn(kWordDeletes)));

using CtrlBackspace = WithProgram;

// Wherever Ctrl+Left stops before the caret, in any script, Ctrl+Backspace
// deletes back to: the two keys know one word alike.
TEST_F(CtrlBackspace, GoesBackToWhereCtrlLeftGoes) {
  Click(*Form_main->Button1);
  TEdit& field = *Open<TForm_one>()->Edit1;
  field.SetFocus();
  for (const wchar_t* text : {L"path\\to\\file.txt", L"你好，世界。再见", L"a😀b c-d", L"one,two;three"}) {
    const auto length = static_cast<DWORD>(std::wstring_view(text).size());
    field.SetText(text);
    SendMessageW(field.Handle(), EM_SETSEL, length, length);
    PressKey(VK_LEFT, true);
    DWORD wordStart = 0;
    SendMessageW(field.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&wordStart), 0);
    ASSERT_LT(wordStart, length);
    SendMessageW(field.Handle(), EM_SETSEL, length, length);
    PressKey(VK_BACK, true);
    EXPECT_EQ(field.Text(), std::wstring(text, wordStart)) << "Ctrl+Left went to " << wordStart;
  }
}

}  // namespace
}  // namespace program_test
