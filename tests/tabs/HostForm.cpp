#include "HostForm.h"

namespace tabs_test {

const ClassInfo THostForm::StaticClass{L"THostForm", &TForm::StaticClass, &ClassInfo::ConstructWith<THostForm>,
                                       nullptr};

void THostForm::PagesClose(TObject* sender, bool& allow) {
  ++closeQueries;
  EXPECT_EQ(sender, Pages);
  EXPECT_FALSE(allow) << "AllowClose starts false";
  allow = allowClose(Pages->ActivePageIndex());
}

const PublishedTable& THostForm::Published() const {
  static const PublishedTable table = Publish<THostForm>()
                                          .Field(L"Pages", &THostForm::Pages)
                                          .Field(L"Page0", &THostForm::Page0)
                                          .Field(L"Page1", &THostForm::Page1)
                                          .Field(L"Page2", &THostForm::Page2)
                                          .Field(L"Edit1", &THostForm::Edit1)
                                          .Field(L"Edit2", &THostForm::Edit2)
                                          .Handler(L"PagesClose", &THostForm::PagesClose)
                                          .Table();
  return table;
}

}  // namespace tabs_test
