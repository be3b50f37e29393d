// tabdock's side of the comparison: the program's own start-up, and its
// main window's ShowDockForm and page control.

#include <utility>

#include "Side.h"
#include "StartUp.h"
#include "Unit_main.h"
#include "Unit_one.h"
#include "Unit_two.h"
#include "forms/Application.h"
#include "tabs/TabSheet.h"
#include "tabs/TabStrip.h"

using namespace forms;

namespace bench {
namespace {

// Reaches the pages through the global Form_main and keeps no state of its own, so the calls that
// use the form are valid only while it exists.
class TabdockSide : public Side {
 public:
  // StartUp has to come first, since the next line already uses Form_main. The messages that
  // showing the window leaves are handled here, before the first operation.
  TabdockSide() {
    StartUp();
    Form_main->Show();
    Application->ProcessMessages();
  }
  ~TabdockSide() override {
    // The form is destroyed through Application, and the global is cleared so that it does not
    // point to a destroyed form.
    if (Form_main) Application->DestroyComponent(*Form_main);
    Form_main = nullptr;
  }

  const char* Name() const override { return "tabdock"; }
  HWND MainWindow() override { return Form_main->Handle(); }
  void Show(int kind) override {
    // Any kind other than 0 opens TForm_two.
    Form_main->ShowDockForm(kind == 0 ? TFormClass::Of<TForm_one>() : TFormClass::Of<TForm_two>(), &Pages());
  }
  void CloseActive() override { Pages().CloseActivePage(); }
  void CloseAll() override {
    while (Pages().PageCount() > 1) {
      // CloseActivePage works on the active page, so the last one is made active first. Three
      // pages lose index 2, then index 1, and index 0 stays. The loop ends only because each close
      // lowers the count.
      Pages().SetActivePageIndex(Pages().PageCount() - 1);
      Pages().CloseActivePage();
    }
  }
  int PageCount() override { return Pages().PageCount(); }
  int ActivePage() override { return Pages().ActivePageIndex(); }
  HWND PageWindow(int index) override {
    // An index out of range gives null and never reaches Pages(index).
    return index >= 0 && index < Pages().PageCount() ? std::as_const(*Pages().Pages(index)).Handle() : nullptr;
  }
  // The application's own step: the same handling the program's loop gives
  // every message, keys included.
  void Pump() override { Application->ProcessMessages(); }

  void AddPage(const std::wstring& caption) override { Pages().AddPage().SetCaption(caption); }
  void SelectPage(int index) override { Pages().SetActivePageIndex(index); }
  void CloseBackgroundPage(int index) override { Pages().ClosePage(*Pages().Pages(index)); }
  void RenamePage(int index, const std::wstring& caption) override { Pages().Pages(index)->SetCaption(caption); }
  std::wstring TabCaption(int index) override { return Pages().Pages(index)->Caption(); }
  HWND TabRow() override { return std::as_const(Pages().Strip()).Handle(); }
  RECT TabRect(int index) override { return Pages().Strip().Layout().Tab(index).rect; }
  void ScrollRowByOne(bool forward) override {
    // ScrollTo takes the index of the tab to come first, not a distance: from 4 it is asked for 5
    // or 3. The index is not limited here, so going back from 0 asks for -1.
    Pages().Strip().ScrollTo(Pages().Strip().FirstVisible() + (forward ? 1 : -1));
  }
  int FirstVisibleTab() override { return Pages().Strip().FirstVisible(); }
  int LastFirstVisibleTab() override { return Pages().Strip().Layout().maxFirst; }
  // The tab the row shows as hovered; the active tab's close button is on it.
  int TabUnderPointer() override {
    const tabs::PartRef hover = Pages().Strip().HoverItem();
    // Other parts of the row give -1, whatever hover.tab holds.
    return hover.part == tabs::RowPart::Tab || hover.part == tabs::RowPart::ActiveClose ? hover.tab : -1;
  }

 private:
  // Looked up anew at each call and dereferenced unchecked, so Form_main must be set.
  static TRzPageControl& Pages() { return *Form_main->RzPageControl1; }
};

}  // namespace

std::unique_ptr<Side> MakeTabdockSide() { return std::make_unique<TabdockSide>(); }

}  // namespace bench
