/*
 * Runs a modal one-line input dialog: Exec_Ask fills the field, shows the form and reads the
 * result back; Exec_Show reduces that to a plain string.
 */
#include "Unit_edit.h"

using namespace forms;

const ClassInfo TForm_edit::StaticClass{L"TForm_edit", &TForm::StaticClass, &ClassInfo::ConstructWith<TForm_edit>,
                                        nullptr};

const PublishedTable& TForm_edit::Published() const {
  // Built on the first call, then shared by all instances.
  static ProcessWide<PublishedTable> table(Publish<TForm_edit>()
                                               .Field(L"Label1", &TForm_edit::Label1)
                                               .Field(L"Edit1", &TForm_edit::Edit1)
                                               .Field(L"btn_dy", &TForm_edit::btn_dy)
                                               .Field(L"RzBitBtn2", &TForm_edit::RzBitBtn2)
                                               .Table());
  return *table;
}

TForm_edit::Answer TForm_edit::Exec_Ask(std::wstring_view astr) {
  const Owned<TForm_edit> dialog = MakeUnowned<TForm_edit>();
  // Edit1 must be set once construction returns: it is used unchecked here.
  dialog->Edit1->SetText(astr);
  const TModalResult result = dialog->ShowModal();
  // A dialog torn down while it showed (the session ended) has lost its
  // field with its windows, and has no answer.
  if (!dialog->Edit1) return {false, {}};
  // The text is returned even without mrOk, so callers must check confirmed first: typing "abc"
  // and cancelling gives {false, "abc"}.
  return {result == mrOk, dialog->Edit1->Text()};
}

std::wstring TForm_edit::Exec_Show(std::wstring_view astr) {
  Answer answer = Exec_Ask(astr);
  return answer.confirmed ? std::move(answer.text) : std::wstring();
}
