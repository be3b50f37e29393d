#pragma once
// The colours of a tab row, as pure functions of what decides them: whether
// high contrast is on, the system's colours, and the colours the layout
// gives. Painting asks these for every colour it uses, so a table of cases
// tests every choice without a window.
//
// With high contrast off, the row looks as the layout says: each tab in its
// page's colour, the active caption in the layout's selected colour. With
// high contrast on, the user has chosen a few system colours to read by, and
// every colour the layout fixes could be unreadable on them: the row paints
// only system colours. The active tab takes the highlight colours, every
// other tab the button face and text, and every edge the button text colour,
// which stands out from the face by the scheme's own choice. The active
// caption stays bold, so it is told apart without colour too.

#include <windows.h>

namespace tabs {

// The system colours the row uses.
struct SystemColors {
  COLORREF face = 0;
  COLORREF text = 0;
  COLORREF shadow = 0;
  COLORREF grayText = 0;
  COLORREF highlight = 0;
  COLORREF highlightText = 0;

  // The colours the system has now.
  static SystemColors Current() noexcept;
};

// The colours the layout gives, each already a colour value.
struct LayoutColors {
  COLORREF row = 0;  // the row's background: the page control's colour
  COLORREF selectedText = 0;
  COLORREF unselectedText = 0;
  bool coloredTabs = false;  // each tab in its page's colour
};

// Everything that decides a colour of the row.
struct StripColorInputs {
  bool highContrast = false;
  SystemColors system;
  LayoutColors layout;
};

struct TabColors {
  COLORREF fill = 0;
  COLORREF text = 0;
  COLORREF edge = 0;
  COLORREF closeGlyph = 0;  // the close button drawn on the active tab
};

// One tab: `page` is its page's colour, `hot` that the pointer is over it.
TabColors ColorsOfTab(const StripColorInputs& in, COLORREF page, bool active, bool hot) noexcept;

struct RowColors {
  COLORREF background = 0;
  COLORREF baseline = 0;  // the line the tabs stand on
};

RowColors ColorsOfRow(const StripColorInputs& in) noexcept;

// A button of the row (a close button or a scroll arrow) in one state.
enum class ButtonState { Normal, Hot, Pressed, Disabled };

struct ButtonColors {
  bool filled = false;  // whether the button paints a face behind its glyph
  COLORREF face = 0;
  COLORREF glyph = 0;
};

// `glyph` is what the glyph is drawn in when nothing is over it (for the
// close button on the active tab, the tab's closeGlyph); a scroll arrow
// always has a face, the close buttons only while hot or pressed.
ButtonColors ColorsOfButton(const StripColorInputs& in, ButtonState state, COLORREF glyph, bool arrow) noexcept;

}  // namespace tabs
