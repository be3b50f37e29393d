#include "Unit_three.h"

#include "Unit_edit.h"

using namespace forms;

const ClassInfo TForm_three::StaticClass{L"TForm_three", &TForm::StaticClass, &ClassInfo::ConstructWith<TForm_three>,
                                         nullptr};

const PublishedTable& TForm_three::Published() const {
  static ProcessWide<PublishedTable> table(Publish<TForm_three>()
                                               .Field(L"Label1", &TForm_three::Label1)
                                               .Field(L"Edit1", &TForm_three::Edit1)
                                               .Field(L"Button1", &TForm_three::Button1)
                                               .Handler(L"Button1Click", &TForm_three::Button1Click)
                                               .Table());
  return *table;
}

// A confirmed answer replaces the text as it comes, empty included; a
// cancelled or closed dialog leaves the field as it was. The field is
// watched across the dialog: the window may have closed meanwhile, and the
// answer then has nowhere to go.
void TForm_three::Button1Click(TObject*) {
  const Watched<TEdit> field(Edit1);
  const TForm_edit::Answer answer = TForm_edit::Exec_Ask(Edit1->Text());
  if (TEdit* edit = field.Get(); edit && answer.confirmed) edit->SetText(answer.text);
}
