#include "Unit_three.h"

using namespace forms;

const ClassInfo TForm_three::StaticClass{L"TForm_three", &TForm::StaticClass, &ClassInfo::ConstructWith<TForm_three>,
                                        nullptr};

const PublishedTable& TForm_three::Published() const {
  static const PublishedTable table = Publish<TForm_three>()
                                          .Field(L"Label1", &TForm_three::Label1)
                                          .Field(L"Edit1", &TForm_three::Edit1)
                                          .Field(L"Button1", &TForm_three::Button1)
                                          .Table();
  return table;
}
