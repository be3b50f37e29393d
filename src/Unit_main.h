#pragma once
// The main window: three buttons that open the child windows as pages of the
// page control, and the rule for closing those pages.

#include "forms/Button.h"
#include "forms/Form.h"
#include "forms/FormClass.h"
#include "tabs/PageControl.h"
#include "tabs/TabSheet.h"

using forms::TButton;
using forms::TFormClass;
using forms::TObject;
using tabs::TRzPageControl;
using tabs::TRzTabSheet;

class TForm_main : public forms::TForm {
 public:
  FORMS_CLASS_INFO
  using TForm::TForm;

  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TButton* Button3 = nullptr;
  TRzPageControl* RzPageControl1 = nullptr;
  TRzTabSheet* TabSheet1 = nullptr;

  // Opens a window of FormClass as a new page of dockCtrl, or brings the
  // page of the one already open forward. With no dockCtrl the window opens
  // as a dialog centred on the main window.
  void ShowDockForm(const TFormClass& FormClass, TRzPageControl* dockCtrl);

  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void RzPageControl1Close(TObject* Sender, bool& AllowClose);

  const forms::PublishedTable& Published() const override;
};

extern TForm_main* Form_main;
