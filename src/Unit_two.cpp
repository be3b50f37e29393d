#include "Unit_two.h"

using namespace forms;

const ClassInfo TForm_two::StaticClass{L"TForm_two", &TForm::StaticClass, &ClassInfo::ConstructWith<TForm_two>,
                                        nullptr};

const PublishedTable& TForm_two::Published() const {
  static const PublishedTable table = Publish<TForm_two>()
                                          .Field(L"Label1", &TForm_two::Label1)
                                          .Field(L"Edit1", &TForm_two::Edit1)
                                          .Field(L"Button1", &TForm_two::Button1)
                                          .Table();
  return table;
}
