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
void TForm_main::RzPageControl1Close(TObject*, bool& AllowClose) {
  AllowClose = RzPageControl1->ActivePageIndex() > 0;
}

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

  // At most one window per class: bring the open one forward.
  TForm* floating = nullptr;
  for (int i = 0; i < Screen->CustomFormCount(); ++i) {
    TForm* form = Screen->CustomForms(i);
    if (!FormClass.IsInstance(form)) continue;
    if (!IsPageOf(form->Parent(), dockCtrl)) {
      // Open, but not in a page of this control: it gets a new page below.
      floating = form;
      break;
    }
    if (!form->Visible()) form->SetVisible(true);
    form->BringToFront();
    form->SetFocus();
    TWinControl* page = form->Parent();
    SetPageCaption(page, form->Caption());
    dockCtrl->SetActivePageIndex(static_cast<TRzTabSheet*>(page)->PageIndex());
    return;
  }

  const int previousPage = dockCtrl->ActivePageIndex();
  TRzTabSheet& page = Make<TRzTabSheet>(*dockCtrl);
  page.SetPageControl(dockCtrl);
  dockCtrl->SetActivePageIndex(page.PageIndex());

  // A window that cannot be built or docked leaves no empty page behind: the
  // page goes, the page that was active comes back, and the error goes on to
  // the default handler, which shows it.
  TComponent* floatingOwner = floating ? floating->Owner() : nullptr;
  try {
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
  } catch (...) {
    if (floating) {
      // The window that was already open survives, back where it came from.
      floating->SetAlign(TAlign::alNone);
      floating->SetParent(nullptr);
      if (floatingOwner && page.IndexOfComponent(*floating) >= 0) {
        floatingOwner->InsertComponent(page.ExtractComponent(*floating));
      }
    }
    dockCtrl->DestroyComponent(page);
    dockCtrl->SetActivePageIndex(previousPage);
    throw;
  }
}
