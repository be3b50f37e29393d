// A one-line field and the character Ctrl+Backspace types (U+007F): the
// field keeps it from the system's control, which would show it as a box
// and keep it in the text; the text a program sets keeps it.

#include <vector>

#include "FormsFixture.h"

namespace forms_test {
namespace {

// The system's field, with a spy in front of it that hears every character
// the field is sent: what the library's field passes on to the system's
// control, whatever that control does with it.
class SpiedSystemField {
 public:
  SpiedSystemField() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    EXPECT_TRUE(GetClassInfoExW(nullptr, L"EDIT", &wc));
    systemProc = wc.lpfnWndProc;
    wc.lpfnWndProc = &Spy;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    EXPECT_TRUE(RegisterClassExW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS);
  }

  static constexpr const wchar_t* kClass = L"forms_test.SpiedEdit";
  static inline std::vector<WPARAM> heard;

 private:
  static LRESULT CALLBACK Spy(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CHAR) heard.push_back(wParam);
    return CallWindowProcW(systemProc, window, msg, wParam, lParam);
  }
  static inline WNDPROC systemProc = nullptr;
};

class TSpiedEdit : public TEdit {
 public:
  using TEdit::TEdit;

 protected:
  void CreateParams(WindowParams& params) override {
    TEdit::CreateParams(params);
    params.className = SpiedSystemField::kClass;
  }
};

// What Ctrl+Backspace types, in Windows' own fields.
constexpr wchar_t kCtrlBackspace = 0x7F;

using Edit = WithForms;

TEST_F(Edit, KeepsTheCharacterCtrlBackspaceTypesFromTheSystemsField) {
  const SpiedSystemField spy;
  auto form = MakeUnowned<TTestForm>();
  TSpiedEdit& field = Make<TSpiedEdit>(*form);
  field.SetParent(form.get());
  form->Show();
  field.SetFocus();
  const std::wstring set = {L's', L'e', L't', kCtrlBackspace};
  field.SetText(set);
  EXPECT_EQ(field.Text(), set) << "the program's text is left as it is";

  SendMessageW(field.Handle(), EM_SETSEL, set.size(), set.size());
  SpiedSystemField::heard.clear();
  testing_support::TypeText({L'a', kCtrlBackspace, L'b'});
  EXPECT_EQ(SpiedSystemField::heard, (std::vector<WPARAM>{L'a', L'b'}));
  EXPECT_EQ(field.Text(), set + L"ab");
}

}  // namespace
}  // namespace forms_test
