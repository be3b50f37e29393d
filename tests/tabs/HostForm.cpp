/*
 * Builds and shows the host form for each test, and lets a test drive a popup menu from outside.
 * SetUp makes the form and TearDown destroys it, then checks that the screen counts no form. A
 * popup menu runs a loop of its own, so AnswerNextMenu has to be called before the gesture that
 * opens the menu: it leaves a condition and an action with WhenReady, and the action reads the
 * menu before it posts the keys.
 */
#include "HostForm.h"

#include <string>

#include "forms/Screen.h"
#include "tests/support/Pump.h"

namespace tabs_test {

const ClassInfo THostForm::StaticClass{L"THostForm", &TForm::StaticClass, &ClassInfo::ConstructWith<THostForm>,
                                       nullptr};

// Passes the rule the active index, not the page asked about, so a rule looks its page up by that
// index.
void THostForm::PagesClose(TObject* sender, bool& allow) {
  ++closeQueries;
  EXPECT_EQ(sender, Pages);
  EXPECT_FALSE(allow) << "AllowClose starts false";
  allow = allowClose(Pages->ActivePageIndex());
}

const PublishedTable& THostForm::Published() const {
  static const PublishedTable table = Publish<THostForm>()
                                          .Field(L"Pages", &THostForm::Pages)
                                          .Field(L"Page0", &THostForm::Page0)
                                          .Field(L"Page1", &THostForm::Page1)
                                          .Field(L"Page2", &THostForm::Page2)
                                          .Field(L"Edit1", &THostForm::Edit1)
                                          .Field(L"Edit2", &THostForm::Edit2)
                                          .Handler(L"PagesClose", &THostForm::PagesClose)
                                          .Table();
  return table;
}

std::vector<MenuItem> ReadMenu(HWND window) {
  std::vector<MenuItem> items;
  // A null menu handle ends the loop at once and gives an empty list.
  const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
  for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
    wchar_t text[256] = L"";
    GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    items.push_back({text, !(state & (MF_GRAYED | MF_DISABLED)), (state & MF_CHECKED) != 0});
  }
  return items;
}

void AnswerNextMenu(std::initializer_list<UINT> keys, std::vector<MenuItem>* seen) {
  testing_support::WhenReady([] { return MenuOnScreen() != nullptr; },
                             [seen, pressed = std::vector<UINT>(keys)] {
                               const HWND menu = MenuOnScreen();
                               // Read before any key is posted, since a key may close the menu.
                               if (seen) *seen = ReadMenu(menu);
                               // Without this, Ctrl or Shift from the opening shortcut would still
                               // count as held in the menu.
                               BYTE none[256] = {};
                               SetKeyboardState(none);
                               for (const UINT key : pressed) {
                                 PostMessageW(menu, WM_KEYDOWN, key, 0);
                                 // Bits 30 and 31 say that the key was down and is now going up.
                                 PostMessageW(menu, WM_KEYUP, key, 0xC0000000);
                               }
                             });
}

void ParkPointer() { SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1); }

void WithHostForm::SetUp() {
  ParkPointer();
  form = MakeUnowned<THostForm>();
  form->Show();
  SetForegroundWindow(form->Handle());
  testing_support::Pump();
}

void WithHostForm::TearDown() {
  form.reset();
  testing_support::Pump();
  EXPECT_EQ(Screen->CustomFormCount(), 0);
}

void WithHostForm::AddPages(int count) {
  // Taken before the loop because the count grows with each page: from three pages, two more
  // become 3 and 4.
  const int first = form->Pages->PageCount();
  for (int i = 0; i < count; ++i) {
    form->Pages->AddPage().SetCaption(L"Page number " + std::to_wstring(first + i));
  }
}

std::vector<std::wstring> WithHostForm::Captions() const {
  std::vector<std::wstring> captions;
  for (int i = 0; i < form->Pages->PageCount(); ++i) captions.push_back(form->Pages->Pages(i)->Caption());
  return captions;
}

}  // namespace tabs_test
