#include "TabSheet.h"

#include "PageControl.h"
#include "forms/Exceptions.h"
#include "forms/Properties.h"

namespace tabs {

using namespace forms;

void TRzTabSheet::DescribeProperties(PropertyTable& t) {
  t.Add<TRzTabSheet>(L"PageControl", [](TRzTabSheet& page, const LayoutValue& v, LoadContext& context) {
    context.Resolve(v, [&page](TComponent& target) {
      if (!target.InheritsFrom(TRzPageControl::StaticClass)) {
        throw ELayoutValueError(target.Name() + L" is not a page control");
      }
      page.SetPageControl(static_cast<TRzPageControl*>(&target));
    });
  });
}

const ClassInfo TRzTabSheet::StaticClass{L"TRzTabSheet", &TWinControl::StaticClass,
                                         &ClassInfo::ConstructWith<TRzTabSheet>, &TRzTabSheet::DescribeProperties};

namespace {

unsigned NextSerial() noexcept {
  static unsigned last = 0;
  return ++last;
}

}  // namespace

TRzTabSheet::TRzTabSheet(TComponent* owner) : TWinControl(owner), serial_(NextSerial()) {
  // Hidden until its control makes it the active page.
  SetVisibleField(false);
}

void TRzTabSheet::CreateParams(WindowParams& params) {
  TWinControl::CreateParams(params);
  params.className = L"tabs.TabSheet";
  params.exStyle |= WS_EX_CONTROLPARENT;
}

TRzPageControl* TRzTabSheet::PageControl() const noexcept {
  // Only a page control is ever a page's parent (SetParent).
  return static_cast<TRzPageControl*>(Parent());
}

int TRzTabSheet::PageIndex() const noexcept {
  const TRzPageControl* control = PageControl();
  return control ? control->IndexOfPage(this) : -1;
}

void TRzTabSheet::SetPageControl(TRzPageControl* control) { SetParent(control); }

void TRzTabSheet::SetParent(TWinControl* parent) {
  if (parent && !parent->InheritsFrom(TRzPageControl::StaticClass)) {
    throw EInvalidOperation(L"A page can only be placed in a page control");
  }
  TWinControl::SetParent(parent);
}

void TRzTabSheet::CaptionChanged() {
  if (TRzPageControl* control = PageControl()) control->PageRenamed(*this);
}

void TRzTabSheet::ColorChanged() {
  TWinControl::ColorChanged();
  if (TRzPageControl* control = PageControl()) control->PageRecoloured();
}

HWND TRzTabSheet::RememberedFocus() const noexcept {
  const HWND last = lastFocus_;
  return last && HandleAllocated() && IsWindow(last) && IsChild(Handle(), last) ? last : nullptr;
}

void TRzTabSheet::Teardown() noexcept {
  // The control lets go of the page first and activates another, which
  // takes the focus if the control has it. Only then do the page's windows go
  // (all at once) and its content: had they gone first, the focus would have
  // gone with them, and the next page could not tell that it should take it.
  SetParent(nullptr);
}

}  // namespace tabs
