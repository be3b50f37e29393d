// F6 and Shift+F6 in the main window: the focus goes round its regions, the
// three buttons, the tab row and the page on screen, and comes into each
// where it last was there; a page with nothing to focus is passed over. In
// the input dialog the keys move nothing.

#include <initializer_list>
#include <vector>

#include "ProgramFixture.h"
#include "Unit_edit.h"

namespace program_test {
namespace {

using testing_support::Click;
using testing_support::ModalForm;
using testing_support::PressKey;
using testing_support::WhenReady;

enum class Place { Button1, Button2, Button3, Row, PageField, PageButton };

HWND WindowAt(Place place) {
  switch (place) {
    case Place::Button1: return Form_main->Button1->Handle();
    case Place::Button2: return Form_main->Button2->Handle();
    case Place::Button3: return Form_main->Button3->Handle();
    case Place::Row: return WithProgram::Strip().Handle();
    case Place::PageField: return WithProgram::Open<TForm_one>()->Edit1->Handle();
    case Place::PageButton: return WithProgram::Open<TForm_one>()->Button1->Handle();
  }
  return nullptr;
}

constexpr bool kForward = false;
constexpr bool kBackward = true;

struct RegionCase {
  const char* what;
  // Window one open as a page (Button1 clicked: its field has the focus);
  // else the navigation page, which holds nothing to focus.
  bool pageOpen;
  // Where the focus goes before the key, in order; the last has it.
  std::vector<Place> visits;
  bool shift;
  Place after;
};

void PrintTo(const RegionCase& c, std::ostream* out) { *out << c.what; }

const RegionCase kRegionCases[] = {
    {"a button to the row", true, {Place::Button1}, kForward, Place::Row},
    {"a button back round to the page's field", true, {Place::Button1}, kBackward, Place::PageField},
    {"the row to the page's field", true, {Place::Row}, kForward, Place::PageField},
    {"the row back to the button focused last", true, {Place::Button3, Place::Row}, kBackward, Place::Button3},
    {"the page round to the button focused last", true, {Place::Button2, Place::PageField}, kForward, Place::Button2},
    {"the page's field back to the row", true, {Place::PageField}, kBackward, Place::Row},
    {"the page's button round to the buttons", true, {Place::PageButton}, kForward, Place::Button1},
    {"the row into the page, on its button", true, {Place::PageButton, Place::Row}, kForward, Place::PageButton},
    {"a button back into the page", true, {Place::PageButton, Place::Button2}, kBackward, Place::PageButton},
    {"the row past a page with nothing to focus", false, {Place::Row}, kForward, Place::Button1},
    {"a button back past a page with nothing to focus", false, {Place::Button1}, kBackward, Place::Row},
};

class FocusRegion : public WithProgram, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(FocusRegion, MovesAsTheKeySays) {
  const RegionCase& c = GetParam();
  if (c.pageOpen) {
    Click(*Form_main->Button1);
    ASSERT_EQ(GetFocus(), WindowAt(Place::PageField));
  }
  for (Place place : c.visits) SetFocus(WindowAt(place));
  // The window as a mouse user has it: focus cues hidden.
  Form_main->ChangeUiState(UIS_SET, UISF_HIDEFOCUS);
  PressKey(VK_F6, false, c.shift);
  EXPECT_EQ(GetFocus(), WindowAt(c.after));
  EXPECT_FALSE(Form_main->UiState() & UISF_HIDEFOCUS) << "the focus is shown from then on";
}

INSTANTIATE_TEST_SUITE_P(Table, FocusRegion, ::testing::ValuesIn(kRegionCases));

using FocusRegions = WithProgram;

// The dialog's field, its two buttons and its label are one region: the
// focus stays where it is. (Keys posted to the main window behind the dialog
// are refused with every other key: see InputDialog.)
TEST_F(FocusRegions, StayInTheInputDialog) {
  Click(*Form_main->Button1);
  TForm_one& one = *Open<TForm_one>();
  bool pressed = false;
  WhenReady([] { return dynamic_cast<TForm_edit*>(ModalForm()) != nullptr; },
            [&] {
              auto& dialog = *dynamic_cast<TForm_edit*>(ModalForm());
              for (const bool shift : {kForward, kBackward}) {
                for (TWinControl* control : std::initializer_list<TWinControl*>{dialog.Edit1, dialog.RzBitBtn2}) {
                  control->SetFocus();
                  PressKey(VK_F6, false, shift);
                  EXPECT_EQ(GetFocus(), control->Handle()) << control->Name() << (shift ? " Shift+F6" : " F6");
                }
              }
              pressed = true;
              Click(*dialog.RzBitBtn2);
            });
  Click(*one.Button1);
  ASSERT_TRUE(pressed);
  EXPECT_EQ(GetFocus(), one.Button1->Handle()) << "the focus came back where it was";
}

}  // namespace
}  // namespace program_test
