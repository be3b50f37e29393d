// The tab row's colours, without windows: with high contrast off, the
// layout's colours as they were always painted; with it on, only the system
// colours the user chose, whatever the layout says.

#include <gtest/gtest.h>

#include "tabs/TabStripColors.h"

namespace tabs_test {
namespace {

using namespace tabs;

// A system scheme whose every colour is told apart at a glance, and a layout
// that colours its tabs and draws the active caption red.
constexpr COLORREF kFace = RGB(200, 200, 200);
// The scheme's text colour is near black but not kBlack, so a caption taken from the scheme can't
// pass for one taken from the layout.
constexpr COLORREF kText = RGB(1, 2, 3);
constexpr COLORREF kShadow = RGB(100, 100, 100);
constexpr COLORREF kGray = RGB(120, 121, 122);
constexpr COLORREF kHighlight = RGB(0, 0, 128);
constexpr COLORREF kHighlightText = RGB(255, 255, 0);
// From here on the colours belong to the layout or the page, not to the scheme, so kRow, kRed or
// kPage in a high contrast result means a layout colour got through.
constexpr COLORREF kRow = RGB(210, 211, 212);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kPage = RGB(224, 240, 255);

// Sets the same scheme whether high contrast is on or off, so two cases can differ only through
// the flag, coloredTabs or the arguments of the call under test. The braces fill members by
// position: reordering the members of these structs would silently swap colours here, since all
// are plain COLORREFs.
StripColorInputs Inputs(bool highContrast, bool coloredTabs = true) {
  StripColorInputs in;
  in.highContrast = highContrast;
  in.system = {kFace, kText, kShadow, kGray, kHighlight, kHighlightText};
  in.layout = {kRow, kRed, kBlack, coloredTabs};
  return in;
}

// One tab and the colours it must get. The blends are exact because each change is cut to a whole
// number. For kPage's red, 224 moves 15% of the way to 100: 18.6 is cut to 18, giving 206. Under
// the pointer, 206 then moves 40% of the way to 255: 19.6 is cut to 19, giving 225. Rounding
// instead would give 205 and break the table.
struct TabCase {
  const char* what;
  bool highContrast;
  bool coloredTabs;
  bool active;
  bool hot;
  TabColors expected;
};

// Off: the blends are worked out by hand (15% towards the shadow for a tab
// in the background, then 40% towards white under the pointer).
const TabCase kTabCases[] = {
    {"active, coloured", false, true, true, false, {kPage, kRed, kShadow, kBlack}},
    {"active, uncoloured", false, false, true, false, {kFace, kRed, kShadow, kBlack}},
    {"active under the pointer looks the same", false, true, true, true, {kPage, kRed, kShadow, kBlack}},
    {"background, coloured", false, true, false, false, {RGB(206, 219, 232), kBlack, kShadow, kBlack}},
    {"background, uncoloured", false, false, false, false, {RGB(185, 185, 185), kBlack, kShadow, kBlack}},
    {"background under the pointer", false, true, false, true, {RGB(225, 233, 241), kBlack, kShadow, kBlack}},
    {"high contrast, active", true, true, true, false, {kHighlight, kHighlightText, kText, kHighlightText}},
    {"high contrast, active, uncoloured",
     true,
     false,
     true,
     false,
     {kHighlight, kHighlightText, kText, kHighlightText}},
    {"high contrast, background: no page colour", true, true, false, false, {kFace, kText, kText, kText}},
    {"high contrast, background under the pointer: no tint", true, true, false, true, {kFace, kText, kText, kText}},
};

// Passes kPage in every case, so the uncoloured and high contrast rows also prove that the page's
// colour is ignored when it should be.
TEST(TabStripColors, EachTabTakesTheLayoutsColoursOrUnderHighContrastOnlySystemColours) {
  for (const TabCase& c : kTabCases) {
    const TabColors colors = ColorsOfTab(Inputs(c.highContrast, c.coloredTabs), kPage, c.active, c.hot);
    EXPECT_EQ(colors.fill, c.expected.fill) << c.what;
    EXPECT_EQ(colors.text, c.expected.text) << c.what;
    EXPECT_EQ(colors.edge, c.expected.edge) << c.what;
    EXPECT_EQ(colors.closeGlyph, c.expected.closeGlyph) << c.what;
  }
}

// The baseline takes the scheme's shadow normally and its text colour under high contrast, where
// the background becomes the button face.
TEST(TabStripColors, TheRowStandsOnAnEdgeThatStaysVisible) {
  const RowColors normal = ColorsOfRow(Inputs(false));
  EXPECT_EQ(normal.background, kRow);
  EXPECT_EQ(normal.baseline, kShadow);
  const RowColors contrast = ColorsOfRow(Inputs(true));
  EXPECT_EQ(contrast.background, kFace) << "not the layout's colour";
  EXPECT_EQ(contrast.baseline, kText) << "the scheme's own contrast with the face";
}

// One button in one state. An arrow keeps a face even at rest or disabled, while a close button
// gets one only when hot or pressed.
struct ButtonCase {
  const char* what;
  bool highContrast;
  ButtonState state;
  bool arrow;
  ButtonColors expected;
};

// Under high contrast, hot and pressed both give the highlight pair, while a disabled glyph is
// kGray in both modes.
const ButtonCase kButtonCases[] = {
    {"close, resting: the glyph alone", false, ButtonState::Normal, false, {false, kFace, kBlack}},
    {"close, under the pointer", false, ButtonState::Hot, false, {true, RGB(165, 165, 165), kBlack}},
    {"close, pressed", false, ButtonState::Pressed, false, {true, RGB(130, 130, 130), kHighlightText}},
    {"close, nothing to close", false, ButtonState::Disabled, false, {false, kFace, kGray}},
    {"arrow, resting", false, ButtonState::Normal, true, {true, kFace, kBlack}},
    {"arrow, under the pointer", false, ButtonState::Hot, true, {true, RGB(170, 170, 170), kBlack}},
    {"arrow, at the end", false, ButtonState::Disabled, true, {true, kFace, kGray}},
    {"high contrast, close, resting", true, ButtonState::Normal, false, {false, kFace, kBlack}},
    {"high contrast, close, under the pointer", true, ButtonState::Hot, false, {true, kHighlight, kHighlightText}},
    {"high contrast, close, pressed", true, ButtonState::Pressed, false, {true, kHighlight, kHighlightText}},
    {"high contrast, arrow, under the pointer", true, ButtonState::Hot, true, {true, kHighlight, kHighlightText}},
    {"high contrast, arrow, at the end", true, ButtonState::Disabled, true, {true, kFace, kGray}},
};

TEST(TabStripColors, TheRowsButtonsShowWhereThePointerIs) {
  for (const ButtonCase& c : kButtonCases) {
    // kBlack is the resting glyph colour, handed in by the caller. It comes back unchanged even
    // under high contrast, so choosing a fitting one is up to the caller.
    const ButtonColors colors = ColorsOfButton(Inputs(c.highContrast), c.state, kBlack, c.arrow);
    EXPECT_EQ(colors.filled, c.expected.filled) << c.what;
    // Without a fill the face is not painted, so the kFace in those rows only fills the place and
    // is not compared.
    if (c.expected.filled) {
      EXPECT_EQ(colors.face, c.expected.face) << c.what;
    }
    EXPECT_EQ(colors.glyph, c.expected.glyph) << c.what;
  }
}

}  // namespace
}  // namespace tabs_test
