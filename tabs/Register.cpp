/*
 * Passes the class records of the page control, its pages and the button to the forms registry;
 * the button's record is defined here too.
 */
#include "Register.h"

#include "BitBtn.h"
#include "PageControl.h"
#include "TabSheet.h"
#include "forms/ClassRegistry.h"

namespace tabs {

using namespace forms;

// Takes only the address of TButton's record, its base, and the function that constructs a
// TRzBitBtn.
const forms::ClassInfo TRzBitBtn::StaticClass{L"TRzBitBtn", &forms::TButton::StaticClass,
                                              &forms::ClassInfo::ConstructWith<TRzBitBtn>, nullptr};

void RegisterTabComponents() {
  forms::RegisterComponentClass(TRzPageControl::StaticClass);
  forms::RegisterComponentClass(TRzTabSheet::StaticClass);
  forms::RegisterComponentClass(TRzBitBtn::StaticClass);
}

}  // namespace tabs
