#include "Unit_main.h"

#include "Unit_one.h"
#include "Unit_three.h"
#include "Unit_two.h"
#include "forms/Screen.h"
#include "forms/ScopeExit.h"

using namespace forms;

TForm_main* Form_main = nullptr;

const ClassInfo TForm_main::StaticClass{L"TForm_main", &TForm::StaticClass, &ClassInfo::ConstructWith<TForm_main>,
                                        nullptr};

const PublishedTable& TForm_main::Published() const {
  static ProcessWide<PublishedTable> table(Publish<TForm_main>()
                                               .Field(L"Button1", &TForm_main::Button1)
                                               .Field(L"Button2", &TForm_main::Button2)
                                               .Field(L"Button3", &TForm_main::Button3)
                                               .Field(L"RzPageControl1", &TForm_main::RzPageControl1)
                                               .Field(L"TabSheet1", &TForm_main::TabSheet1)
                                               .Handler(L"Button1Click", &TForm_main::Button1Click)
                                               .Handler(L"Button2Click", &TForm_main::Button2Click)
                                               .Handler(L"Button3Click", &TForm_main::Button3Click)
                                               .Handler(L"RzPageControl1Close", &TForm_main::RzPageControl1Close)
                                               .Table());
  return *table;
}

void TForm_main::Button1Click(TObject*) { ShowDockForm(TFormClass::Of<TForm_one>(), RzPageControl1); }

void TForm_main::Button2Click(TObject*) { ShowDockForm(TFormClass::Of<TForm_two>(), RzPageControl1); }

void TForm_main::Button3Click(TObject*) { ShowDockForm(TFormClass::Of<TForm_three>(), RzPageControl1); }

// Every page but the navigation page may close. The comparison is signed:
// with no active page (-1) nothing closes either.
void TForm_main::RzPageControl1Close(TObject*, bool& AllowClose) { AllowClose = RzPageControl1->ActivePageIndex() > 0; }

namespace {

// Writes a window's caption onto the tab of the page hosting it. Any other
// host, null included, is left alone.
void SetPageCaption(TWinControl* host, const std::wstring& caption) {
  if (host && host->InheritsFrom(TRzTabSheet::StaticClass)) host->SetCaption(caption);
}

bool IsPageOf(const TWinControl* host, const TRzPageControl* control) {
  return host && host->InheritsFrom(TRzTabSheet::StaticClass) &&
         static_cast<const TRzTabSheet*>(host)->PageControl() == control;
}

// The open window of a class, or null. There is at most one per class.
TForm* FindOpenForm(const TFormClass& formClass) {
  for (int i = 0; i < Screen->CustomFormCount(); ++i) {
    TForm* form = Screen->CustomForms(i);
    if (formClass.IsInstance(form)) return form;
  }
  return nullptr;
}

// Shows a window that is already a page of dockCtrl, and makes its page the active one.
void BringPageForward(TForm& form, TRzPageControl& dockCtrl) {
  if (!form.Visible()) form.SetVisible(true);
  form.BringToFront();
  form.SetFocus();
  TWinControl* page = form.Parent();
  SetPageCaption(page, form.Caption());
  dockCtrl.SetActivePageIndex(static_cast<TRzTabSheet*>(page)->PageIndex());
}

}  // namespace

void TForm_main::ShowDockForm(const TFormClass& FormClass, TRzPageControl* dockCtrl) {
  if (!dockCtrl) {
    Owned<TForm> dialog = FormClass.CreateUnowned();
    dialog->SetPosition(TPosition::poMainFormCenter);
    dialog->ShowModal();
    return;
  }

  Screen->SetCursor(crHourGlass);
  const ScopeExit restoreCursor([] { Screen->SetCursor(crDefault); });

  // At most one window per class: bring the open one forward. One that is
  // open, but not in a page of this control, gets a new page below.
  TForm* open = FindOpenForm(FormClass);
  if (open && IsPageOf(open->Parent(), dockCtrl)) {
    BringPageForward(*open, *dockCtrl);
    return;
  }

  // A window that cannot be built or docked leaves no empty page behind, and
  // the error goes on to the default handler, which shows it.
  dockCtrl->DockNewPage(FormClass, open);
}
