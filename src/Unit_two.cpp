#include "Unit_two.h"

#include "Unit_edit.h"

using namespace forms;

const ClassInfo TForm_two::StaticClass{L"TForm_two", &TForm::StaticClass, &ClassInfo::ConstructWith<TForm_two>,
                                       nullptr};

const PublishedTable& TForm_two::Published() const {
  static ProcessWide<PublishedTable> table(Publish<TForm_two>()
                                               .Field(L"Label1", &TForm_two::Label1)
                                               .Field(L"Edit1", &TForm_two::Edit1)
                                               .Field(L"Button1", &TForm_two::Button1)
                                               .Handler(L"Button1Click", &TForm_two::Button1Click)
                                               .Table());
  return *table;
}

// A confirmed answer replaces the text as it comes, empty included; a
// cancelled or closed dialog leaves the field as it was. The field is
// watched across the dialog: the window may have closed meanwhile, and the
// answer then has nowhere to go.
void TForm_two::Button1Click(TObject*) {
  const Watched<TEdit> field(Edit1);
  const TForm_edit::Answer answer = TForm_edit::Exec_Ask(Edit1->Text());
  if (TEdit* edit = field.Get(); edit && answer.confirmed) edit->SetText(answer.text);
}
