/*
 * Settles high contrast first in each chooser, with no blending there, and mixes tints only after
 * that branch. Only Current asks Windows for colours; the choosers use the snapshot passed in, so
 * a scheme change shows once the caller takes a new one.
 */
#include "TabStripColors.h"

namespace tabs {
namespace {

// Moves each channel separately, in signed int so that it can also fall: 200 towards 100 at 15
// percent gives 185.
COLORREF Blend(COLORREF from, COLORREF to, int percent) {
  const auto mix = [percent](int a, int b) { return a + (b - a) * percent / 100; };
  return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
             mix(GetBValue(from), GetBValue(to)));
}

}  // namespace

SystemColors SystemColors::Current() noexcept {
  // Filled by position: the order must match the fields of SystemColors, since a swap of two
  // colours would still compile.
  return {GetSysColor(COLOR_BTNFACE),  GetSysColor(COLOR_BTNTEXT),   GetSysColor(COLOR_BTNSHADOW),
          GetSysColor(COLOR_GRAYTEXT), GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
}

TabColors ColorsOfTab(const StripColorInputs& in, COLORREF page, bool active, bool hot) noexcept {
  const SystemColors& s = in.system;
  if (in.highContrast) {
    if (active) return {s.highlight, s.highlightText, s.text, s.highlightText};
    // The pointer over a tab shows as nothing but the pointer: a tint of the
    // user's colours would be a colour they did not choose.
    return {s.face, s.text, s.text, s.text};
  }
  TabColors colors;
  colors.fill = in.layout.coloredTabs ? page : s.face;
  if (!active) colors.fill = Blend(colors.fill, s.shadow, 15);
  // Lightens the already shaded fill: a channel of 185 becomes 213.
  if (!active && hot) colors.fill = Blend(colors.fill, RGB(255, 255, 255), 40);
  colors.text = active ? in.layout.selectedText : in.layout.unselectedText;
  colors.edge = s.shadow;
  colors.closeGlyph = in.layout.unselectedText;
  return colors;
}

RowColors ColorsOfRow(const StripColorInputs& in) noexcept {
  if (in.highContrast) return {in.system.face, in.system.text};
  return {in.layout.row, in.system.shadow};
}

ButtonColors ColorsOfButton(const StripColorInputs& in, ButtonState state, COLORREF glyph, bool arrow) noexcept {
  const SystemColors& s = in.system;
  if (in.highContrast) {
    switch (state) {
      case ButtonState::Hot:
      case ButtonState::Pressed: return {true, s.highlight, s.highlightText};
      case ButtonState::Disabled: return {arrow, s.face, s.grayText};
      case ButtonState::Normal: break;
    }
    // Normal lands here: an arrow keeps its face, a close button paints only the caller's glyph
    // colour.
    return {arrow, s.face, glyph};
  }
  switch (state) {
    case ButtonState::Hot: return {true, Blend(s.face, s.shadow, arrow ? 30 : 35), glyph};
    // Drops the caller's glyph colour, unlike Hot, as the face is now mostly shadow.
    case ButtonState::Pressed: return {true, Blend(s.face, s.shadow, 70), s.highlightText};
    case ButtonState::Disabled: return {arrow, s.face, s.grayText};
    case ButtonState::Normal: break;
  }
  return {arrow, s.face, glyph};
}

}  // namespace tabs
