// Docking a form into a new page: one call that builds the page, hands the
// form to it, and on any failure leaves the control as it was.

#include "PageControl.h"
#include "TabSheet.h"
#include "TabStrip.h"
#include "forms/Form.h"
#include "forms/FormClass.h"

using namespace forms;

namespace tabs {
namespace {

// A new page, undone unless committed: the page goes, with whatever was
// built in it, and the page that was active comes back. A form that was open
// elsewhere is held here (taken from its owner) until the page keeps it;
// undone, it goes back to its owner, floating.
class NewPage {
 public:
  NewPage(TRzPageControl& control, TRzTabSheet& page, int previousPage)
      : control_(control), page_(&page), previousPage_(previousPage) {}
  NewPage(const NewPage&) = delete;
  NewPage& operator=(const NewPage&) = delete;
  ~NewPage() {
    if (!committed_) Undo();
  }

  // Takes a form open elsewhere from its owner for the docking. A form that
  // nobody owns is held by whoever made it, and stays theirs.
  void Borrow(TForm& form) {
    lender_ = Watched<TComponent>(form.Owner());
    if (TComponent* lender = lender_.Get()) borrowed_ = lender->ExtractComponent(form);
    floating_ = Watched<TForm>(&form);
  }

  // The page keeps the borrowed form; nothing is undone. (A page that a
  // handler destroyed meanwhile has nothing to keep: that is undone.)
  void Commit() {
    TRzTabSheet* page = page_.Get();
    if (!page) return;
    if (borrowed_) page->InsertComponent(std::move(borrowed_));
    committed_ = true;
  }

 private:
  void Undo() noexcept {
    // The error that made the page go is the one the caller hears of; a
    // second one while undoing would only hide it.
    try {
      if (TForm* form = floating_.Get()) {
        form->SetAlign(TAlign::alNone);
        form->SetParent(nullptr);
      }
      if (TComponent* lender = lender_.Get(); lender && borrowed_) lender->InsertComponent(std::move(borrowed_));
      if (TRzTabSheet* page = page_.Get()) control_.DestroyComponent(*page);
      control_.SetActivePageIndex(previousPage_);
    } catch (...) {
    }
  }

  TRzPageControl& control_;
  Watched<TRzTabSheet> page_;
  const int previousPage_;
  Watched<TForm> floating_;
  Watched<TComponent> lender_;
  Owned<TComponent> borrowed_;
  bool committed_ = false;
};

}  // namespace

TForm& TRzPageControl::DockNewPage(const TFormClass& formClass, TForm* open) {
  // Screen readers hear of the new page once, captioned and in front.
  const StripEvents::Batch settle(strip_->Events());
  // The new page is active before its form is built.
  const int previousPage = ActivePageIndex();
  TRzTabSheet& page = AddPage();
  NewPage transaction(*this, page, previousPage);
  SetActivePage(&page);
  TForm* form = open;
  if (form) {
    transaction.Borrow(*form);
  } else {
    form = &formClass.Create(page);
  }
  form->ManualDock(page);
  page.SetCaption(form->Caption());
  form->Show();
  form->SetWindowState(TWindowState::wsMaximized);
  form->SetAlign(TAlign::alClient);
  transaction.Commit();
  return *form;
}

}  // namespace tabs
