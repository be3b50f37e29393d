// The tab row's painting: only in WM_PAINT, through a back buffer, and only
// the part of the row the system asks for, with only the tabs that show in it.

#include <windows.h>

#include <algorithm>

#include "PageControl.h"
#include "TabSheet.h"
#include "TabStrip.h"
#include "TabStripColors.h"
#include "forms/Form.h"
#include "forms/Handles.h"
#include "forms/SystemSettings.h"

namespace tabs {

using namespace forms;

namespace {

// An opaque ExtTextOut with no text paints just its rectangle in the background colour, so no
// brush has to be made and freed. The DC keeps that background colour afterwards.
void Fill(HDC dc, const RECT& rect, COLORREF color) {
  SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// An odd pixel left over goes to the right and the bottom: a square of 16 in a width of 25 starts
// 4 from the left and leaves 5 on the right.
RECT CenteredSquare(const RECT& around, int size) {
  const int left = around.left + (around.right - around.left - size) / 2;
  const int top = around.top + (around.bottom - around.top - size) / 2;
  return {left, top, left + size, top + size};
}

}  // namespace

// A strip without a parent form has no UI state to ask, so its focus cues count as shown.
bool TTabStrip::FocusCuesHidden() const {
  const TForm* form = ParentForm(*this);
  return form && (form->UiState() & UISF_HIDEFOCUS) != 0;
}

// What decides the row's colours right now (see TabStripColors.h).
StripColorInputs TTabStrip::ColorInputs() const {
  StripColorInputs in;
  in.highContrast = HighContrast();
  in.system = SystemColors::Current();
  in.layout.row = ColorToRgb(Color());
  in.layout.selectedText = ColorToRgb(control_.TextColors().Selected);
  in.layout.unselectedText = ColorToRgb(control_.TextColors().Unselected);
  in.layout.coloredTabs = control_.UseColoredTabs();
  return in;
}

// Paints what the system asks for: the part of the row that changed, with
// only the tabs that show in it.
void TTabStrip::WmPaint() {
  PaintScope paint(Handle());
  RECT client;
  GetClientRect(Handle(), &client);
  RECT dirty{};
  IntersectRect(&dirty, &paint.Dirty(), &client);
  // The buffer is given the client's full size, so everything below draws in the window's own
  // coordinates; only the dirty part is presented at the end.
  BackBuffer buffer(paint.Dc(), client.right, client.bottom, &backBuffer_);
  const HDC dc = buffer.Dc();
  const StripLayout layout = Layout();
  const StripColorInputs colors = ColorInputs();
  const RowColors row = ColorsOfRow(colors);
  // IntersectRect fails for rectangles that only touch and for empty ones, so a part without an
  // area is skipped too.
  const auto needed = [&dirty](const RECT& rect) {
    RECT both{};
    return IntersectRect(&both, &rect, &dirty) != FALSE;
  };

  Fill(dc, dirty, row.background);
  // The line the tabs stand on; the active tab covers it.
  const int line = Metrics().line;
  const RECT baseline{0, client.bottom - line, client.right, client.bottom};
  Fill(dc, baseline, row.baseline);

  // The clip keeps a tab that is partly scrolled out from painting over the buttons beside the
  // tabs. It must be undone before those buttons are painted, or it would cut them off as well.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, layout.tabsArea.left, layout.tabsArea.top, layout.tabsArea.right, layout.tabsArea.bottom);
  // Both ends count. With tabs 2 to 5 showing and 3 active, this paints 2, 4 and 5; tab 3 follows
  // last, so that it lies over its neighbours and the baseline.
  for (int i = layout.firstVisible; i <= layout.lastShown; ++i) {
    if (i != layout.active && needed(layout.Tab(i).rect)) PaintTab(dc, layout, colors, i);
  }
  // The range is tested before the layout is asked for the tab, as the active tab may be scrolled
  // out or there may be none.
  if (layout.active >= layout.firstVisible && layout.active <= layout.lastShown &&
      needed(layout.Tab(layout.active).rect)) {
    PaintTab(dc, layout, colors, layout.active);
  }
  RestoreDC(dc, saved);

  // The row's buttons after its tabs, as the screen shows them; the one on
  // the active tab is painted with its tab.
  const StripMetrics metrics = Metrics();
  for (const RowPart button : kButtons) {
    if (button == RowPart::ActiveClose || !ButtonShown(layout, button)) continue;
    switch (button) {
      case RowPart::ScrollLeft:
        if (needed(layout.scrollLeft)) {
          PaintArrow(dc, colors, layout.scrollLeft, Pointing::Left, layout.canScrollLeft, button);
        }
        break;
      case RowPart::ScrollRight:
        if (needed(layout.scrollRight)) {
          PaintArrow(dc, colors, layout.scrollRight, Pointing::Right, layout.canScrollRight, button);
        }
        break;
      case RowPart::PageList:
        if (needed(layout.pageList)) PaintArrow(dc, colors, layout.pageList, Pointing::Down, true, button);
        break;
      case RowPart::RowClose:
        if (needed(layout.rowClose)) {
          // The glyph keeps its own size in the middle of the button's box, and shows as disabled
          // while no page is active.
          PaintCloseGlyph(dc, colors, CenteredSquare(layout.rowClose, metrics.closeSize), button,
                          control_.ActivePageIndex() >= 0, colors.system.text);
        }
        break;
      case RowPart::ActiveClose:
      case RowPart::Tab:
      case RowPart::Row: break;
    }
  }
  buffer.Present(dirty);
}

void TTabStrip::PaintTab(HDC dc, const StripLayout& layout, const StripColorInputs& colors, int index) {
  const TabBox box = layout.Tab(index);
  const TRzTabSheet* page = control_.Pages(index);
  const bool active = index == layout.active;
  // Over the close glyph the hover is on ActiveClose and not on Tab, so the glyph lights up
  // without its tab.
  const bool hot = hover_.part == RowPart::Tab && hover_.tab == index;
  const TabColors tab = ColorsOfTab(colors, ColorToRgb(page->Color()), active, hot);

  const StripMetrics metrics = Metrics();
  const int line = metrics.line;
  RECT body = box.rect;
  // An inactive tab stops short of the baseline painted before it: with a rect ending at 30 and a
  // line of 1, its body ends at 29. The active tab keeps its full height and so hides the line.
  if (!active) body.bottom -= line;
  Fill(dc, body, tab.fill);
  // Left, top and right edges; the active tab opens into its page.
  Fill(dc, {body.left, body.top, body.left + line, body.bottom}, tab.edge);
  Fill(dc, {body.left, body.top, body.right, body.top + line}, tab.edge);
  Fill(dc, {body.right - line, body.top, body.right, body.bottom}, tab.edge);

  const std::wstring caption = page->Caption();
  const bool bold = active && control_.BoldCurrentTab();
  SelectScope font(dc, bold ? boldFont_.Handle() : Font().Handle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, tab.text);
  RECT text = box.caption;
  // DT_NOPREFIX shows an & in a caption as it is, and DT_VCENTER works only together with
  // DT_SINGLELINE.
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS | DT_NOPREFIX);

  // Painted here, under the clip of the tabs, so that the glyph is cut off along with a tab that
  // is partly scrolled out.
  if (active && layout.hasActiveClose) {
    PaintCloseGlyph(dc, colors, layout.activeClose, RowPart::ActiveClose, true, tab.closeGlyph);
  }
  if (active && control_.ShowFocusRect() && Focused() && !FocusCuesHidden()) {
    RECT focus = box.caption;
    // The signs differ on purpose: the rectangle grows sideways beyond the caption and shrinks at
    // its top and bottom.
    InflateRect(&focus, metrics.focusInsetX, -metrics.focusInsetY);
    // DrawFocusRect works by XOR with the DC's colours, so the caption's text colour must not
    // carry over into it.
    SetTextColor(dc, RGB(0, 0, 0));
    DrawFocusRect(dc, &focus);
  }
}

// Disabled wins over the pointer, and a held button looks pressed only while the pointer is on it:
// dragged off, it looks normal, which matches a release there doing nothing.
ButtonState TTabStrip::StateOf(RowPart button, bool enabled) const noexcept {
  if (!enabled) return ButtonState::Disabled;
  if (hover_.part != button) return ButtonState::Normal;
  return pressed_.part == button ? ButtonState::Pressed : ButtonState::Hot;
}

// Serves both close buttons: kind says whose hover and press count, and glyph is the colour handed
// on to the button's colour rules.
void TTabStrip::PaintCloseGlyph(HDC dc, const StripColorInputs& colors, const RECT& box, RowPart kind, bool enabled,
                                COLORREF glyph) {
  const ButtonColors button = ColorsOfButton(colors, StateOf(kind, enabled), glyph, false);
  if (button.filled) {
    BrushHandle brush(CreateSolidBrush(button.face));
    PenHandle outline(CreatePen(PS_SOLID, 1, button.face));
    // The selections are declared after the brush and the pen, so they end first: GDI does not
    // delete a pen or brush that is still selected.
    SelectScope useBrush(dc, brush.Get());
    SelectScope usePen(dc, outline.Get());
    // A box 16 wide gets corners of 4; the minimum of 2 keeps a very small one rounded.
    const int corner = std::max<int>(2, (box.right - box.left) / 4);
    RoundRect(dc, box.left, box.top, box.right, box.bottom, corner, corner);
  }
  // The cross: its strokes grow with the density, so it stays crisp.
  const int thickness = Metrics().closeStroke;
  // For a box 16 wide the inset is 4, which leaves the cross 8 across.
  const int inset = (box.right - box.left) * 3 / 10;
  LOGBRUSH stroke{BS_SOLID, button.glyph, 0};
  // A geometric pen is what allows flat ends on a thick stroke; a wide pen from CreatePen would
  // have round ones.
  PenHandle pen(
      ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, static_cast<DWORD>(thickness), &stroke, 0, nullptr));
  SelectScope usePen(dc, pen.Get());
  const int left = box.left + inset;
  const int top = box.top + inset;
  const int right = box.right - inset;
  const int bottom = box.bottom - inset;
  MoveToEx(dc, left, top, nullptr);
  LineTo(dc, right, bottom);
  // One pixel to the left at both ends makes this stroke the mirror of the first, as LineTo leaves
  // out its end point. Between 4 and 12, the first runs from 4 to 12 and this one from 11 to 3.
  MoveToEx(dc, right - 1, top, nullptr);
  LineTo(dc, left - 1, bottom);
}

void TTabStrip::PaintArrow(HDC dc, const StripColorInputs& colors, const RECT& box, Pointing pointing, bool enabled,
                           RowPart kind) {
  // An arrow scrolls as it is pressed, so it shows no pressed state of its own.
  ButtonState state = StateOf(kind, enabled);
  if (state == ButtonState::Pressed) state = ButtonState::Hot;
  const ButtonColors button = ColorsOfButton(colors, state, colors.system.text, true);
  Fill(dc, box, button.face);
  // A box 24 high gives a size of 6, so the base is 12 long; below 16 the size stays at 3.
  const int size = std::max<int>(3, (box.bottom - box.top) / 4);
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  // The triangle points away from its base, which sits half a size from the centre.
  POINT points[3];
  if (pointing == Pointing::Down) {
    const int base = cy - size / 2;
    const int tip = cy + size / 2 + 1;
    points[0] = {cx - size, base};
    points[1] = {cx, tip};
    points[2] = {cx + size, base};
  } else {
    const bool left = pointing == Pointing::Left;
    const int base = left ? cx + size / 2 : cx - size / 2;
    // Left and right mirror each other about the centre: with size 6 and cx 20, the left arrow has
    // its base at 23 and its tip at 16, the right one 17 and 24.
    const int tip = left ? cx - size / 2 - 1 : cx + size / 2 + 1;
    points[0] = {base, cy - size};
    points[1] = {tip, cy};
    points[2] = {base, cy + size};
  }
  BrushHandle brush(CreateSolidBrush(button.glyph));
  // The outline has the fill's colour, so the triangle's edges do not stand out from its inside.
  PenHandle pen(CreatePen(PS_SOLID, 1, button.glyph));
  SelectScope useBrush(dc, brush.Get());
  SelectScope usePen(dc, pen.Get());
  Polygon(dc, points, 3);
}

}  // namespace tabs
