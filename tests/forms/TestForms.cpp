/*
 * Gives the test forms their class records and the tables that tie names to their members. Each
 * record holds the class name, the record of the parent class and a way to construct the class.
 * TTestForm and TErrorForm add a table of published fields and handlers, which is reached through
 * the virtual Published.
 */
#include "TestForms.h"

namespace forms_test {

const ClassInfo TTestForm::StaticClass{L"TTestForm", &TForm::StaticClass, &ClassInfo::ConstructWith<TTestForm>,
                                       nullptr};
// Its parent is TTestForm, and it has no Published of its own, so it answers with TTestForm's
// table.
const ClassInfo TDerivedTestForm::StaticClass{L"TDerivedTestForm", &TTestForm::StaticClass,
                                              &ClassInfo::ConstructWith<TDerivedTestForm>, nullptr};
const ClassInfo TNoLayoutForm::StaticClass{L"TNoLayoutForm", &TForm::StaticClass,
                                           &ClassInfo::ConstructWith<TNoLayoutForm>, nullptr};
const ClassInfo TErrorForm::StaticClass{L"TErrorForm", &TForm::StaticClass, &ClassInfo::ConstructWith<TErrorForm>,
                                        nullptr};

// The table is built on the first call and then shared by every instance, which works because it
// holds member pointers, not addresses inside one form.
const PublishedTable& TTestForm::Published() const {
  static const PublishedTable table = Publish<TTestForm>()
                                          .Field(L"Label1", &TTestForm::Label1)
                                          .Field(L"Edit1", &TTestForm::Edit1)
                                          .Field(L"OkButton", &TTestForm::OkButton)
                                          .Field(L"NoButton", &TTestForm::NoButton)
                                          .Field(L"ActionButton", &TTestForm::ActionButton)
                                          .Field(L"Status", &TTestForm::Status)
                                          .Handler(L"ActionButtonClick", &TTestForm::ActionButtonClick)
                                          .Handler(L"CloseQuery", &TTestForm::CloseQuery)
                                          .Table();
  return table;
}

// Button1Click and CloseQuery differ in their parameters, so this table offers handlers of two
// shapes to bind.
const PublishedTable& TErrorForm::Published() const {
  static const PublishedTable table = Publish<TErrorForm>()
                                          .Field(L"Button1", &TErrorForm::Button1)
                                          .Handler(L"Button1Click", &TErrorForm::Button1Click)
                                          .Handler(L"CloseQuery", &TErrorForm::CloseQuery)
                                          .Table();
  return table;
}

}  // namespace forms_test
