// The plain peer's side of the comparison.

#include "PlainProgram.h"
#include "Side.h"

namespace bench {
namespace {

// Presents PlainProgram through the Side interface by plain forwarding. A page index here is a tab
// index there, with the navigation page at 0, so the limits of PlainProgram apply unchanged:
// CloseActive does nothing on the navigation page, and CloseBackgroundPage does nothing on the
// selected one.
class PlainSide : public Side {
 public:
  // The messages left over from building the window are handled here, so they do not fall into the
  // first operation measured.
  PlainSide() : program_(GetModuleHandleW(nullptr)) { PumpMessages(); }

  const char* Name() const override { return "plain"; }
  HWND MainWindow() override { return program_.MainWindow(); }
  void Show(int kind) override { program_.Show(kind); }
  void CloseActive() override { program_.CloseSelected(); }
  void CloseAll() override { program_.CloseAll(); }
  int PageCount() override { return program_.TabCount(); }
  int ActivePage() override { return program_.Selected(); }
  HWND PageWindow(int index) override { return program_.Page(index); }
  void Pump() override { PumpMessages(); }

  void AddPage(const std::wstring& caption) override { program_.AddTab(caption); }
  void SelectPage(int index) override { program_.Select(index); }
  void CloseBackgroundPage(int index) override { program_.CloseTab(index); }
  void RenamePage(int index, const std::wstring& caption) override { program_.Rename(index, caption); }
  std::wstring TabCaption(int index) override { return program_.Caption(index); }
  HWND TabRow() override { return program_.TabControl(); }
  RECT TabRect(int index) override { return program_.TabRect(index); }
  void ScrollRowByOne(bool forward) override { program_.ScrollByOne(forward); }
  int FirstVisibleTab() override { return program_.FirstVisible(); }
  int LastFirstVisibleTab() override { return program_.LastFirstVisible(); }
  int TabUnderPointer() override { return program_.TabUnderPointer(); }

 private:
  // Held by value, so the main window lives exactly as long as the side.
  PlainProgram program_;
};

}  // namespace

// Builds and shows a new main window on each call; the caller owns it through the returned
// pointer.
std::unique_ptr<Side> MakePlainSide() { return std::make_unique<PlainSide>(); }

}  // namespace bench
