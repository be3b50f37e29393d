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
  static const PublishedTable table = Publish<TForm_main>()
                                          .Field(L"Button1", &TForm_main::Button1)
                                          .Field(L"Button2", &TForm_main::Button2)
                                          .Field(L"Button3", &TForm_main::Button3)
                                          .Field(L"RzPageControl1", &TForm_main::RzPageControl1)
                                          .Field(L"TabSheet1", &TForm_main::TabSheet1)
                                          .Handler(L"Button1Click", &TForm_main::Button1Click)
                                          .Handler(L"Button2Click", &TForm_main::Button2Click)
                                          .Handler(L"Button3Click", &TForm_main::Button3Click)
                                          .Handler(L"RzPageControl1Close", &TForm_main::RzPageControl1Close)
                                          .Table();
  return table;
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
void SetPageCaption(TWinControl* Host, const std::wstring& Caption) {
  if (Host && Host->InheritsFrom(TRzTabSheet::StaticClass)) Host->SetCaption(Caption);
}

bool IsPageOf(const TWinControl* host, const TRzPageControl* control) {
  return host && host->InheritsFrom(TRzTabSheet::StaticClass) &&
         static_cast<const TRzTabSheet*>(host)->PageControl() == control;
}

// The open window of a class, or null. There is at most one per class.
TForm* FindOpenForm(const TFormClass& FormClass) {
  for (int i = 0; i < Screen->CustomFormCount(); ++i) {
    TForm* form = Screen->CustomForms(i);
    if (FormClass.IsInstance(form)) return form;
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

// Undoes the opening of a new page unless committed: a window that was open
// elsewhere goes back where it came from, floating; the page goes, with
// whatever was built in it; and the page that was active comes back.
class NewPageRollback {
 public:
  NewPageRollback(TRzPageControl& dockCtrl, TRzTabSheet& page, int previousPage, TForm* floating)
      : dockCtrl_(dockCtrl),
        page_(page),
        previousPage_(previousPage),
        floating_(floating),
        floatingOwner_(floating ? floating->Owner() : nullptr) {}
  NewPageRollback(const NewPageRollback&) = delete;
  NewPageRollback& operator=(const NewPageRollback&) = delete;
  ~NewPageRollback() {
    if (!committed_) Undo();
  }

  // Where the window open elsewhere came from, to hand it over to the page.
  TComponent* FloatingOwner() const noexcept { return floatingOwner_; }
  void Commit() noexcept { committed_ = true; }

 private:
  void Undo() noexcept {
    // The error that made the page go is the one the user is told of; a
    // second one while undoing would only hide it.
    try {
      if (floating_) {
        floating_->SetAlign(TAlign::alNone);
        floating_->SetParent(nullptr);
        if (floatingOwner_ && page_.IndexOfComponent(*floating_) >= 0) {
          floatingOwner_->InsertComponent(page_.ExtractComponent(*floating_));
        }
      }
      dockCtrl_.DestroyComponent(page_);
      dockCtrl_.SetActivePageIndex(previousPage_);
    } catch (...) {
    }
  }

  TRzPageControl& dockCtrl_;
  TRzTabSheet& page_;
  const int previousPage_;
  TForm* const floating_;
  TComponent* const floatingOwner_;
  bool committed_ = false;
};

// Fills a new page: with the window open elsewhere (the page becomes its
// owner), or else with a new window of FormClass, docked to fill the page.
void DockIntoPage(TRzTabSheet& page, const TFormClass& FormClass, TForm* floating, TComponent* floatingOwner) {
  TForm* form = floating;
  if (!form) {
    form = &FormClass.Create(page);
  } else if (floatingOwner) {
    page.InsertComponent(floatingOwner->ExtractComponent(*form));
  }
  form->ManualDock(&page, nullptr, TAlign::alNone);
  SetPageCaption(&page, form->Caption());
  form->Show();
  form->SetWindowState(TWindowState::wsMaximized);
  form->SetAlign(TAlign::alClient);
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

  // The new page is active before its window is built.
  const int previousPage = dockCtrl->ActivePageIndex();
  TRzTabSheet& page = Make<TRzTabSheet>(*dockCtrl);
  page.SetPageControl(dockCtrl);
  dockCtrl->SetActivePageIndex(page.PageIndex());

  // A window that cannot be built or docked leaves no empty page behind, and
  // the error goes on to the default handler, which shows it.
  NewPageRollback rollback(*dockCtrl, page, previousPage, open);
  DockIntoPage(page, FormClass, open, rollback.FloatingOwner());
  rollback.Commit();
}
