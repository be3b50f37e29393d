#include "Unit_one.h"

#include "Unit_edit.h"

using namespace forms;

const ClassInfo TForm_one::StaticClass{L"TForm_one", &TForm::StaticClass, &ClassInfo::ConstructWith<TForm_one>,
                                       nullptr};

const PublishedTable& TForm_one::Published() const {
  static ProcessWide<PublishedTable> table(Publish<TForm_one>()
                                               .Field(L"Label1", &TForm_one::Label1)
                                               .Field(L"Edit1", &TForm_one::Edit1)
                                               .Field(L"Button1", &TForm_one::Button1)
                                               .Handler(L"Button1Click", &TForm_one::Button1Click)
                                               .Table());
  return *table;
}

// Only a non-empty answer replaces the text. The field is watched across
// the dialog: the window may have closed meanwhile, and the answer then has
// nowhere to go.
void TForm_one::Button1Click(TObject*) {
  const Watched<TEdit> field(Edit1);
  const std::wstring s = TForm_edit::Exec_Show(Edit1->Text());
  if (TEdit* edit = field.Get(); edit && !s.empty()) edit->SetText(s);
}
