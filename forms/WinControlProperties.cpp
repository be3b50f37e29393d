// The layout properties that every control has. Figures are given at 96 DPI
// and scaled to the control's density as they are set.

#include "Text.h"
#include "Properties.h"
#include "WinControl.h"

namespace forms {

// Builds the table that ties layout property names to setters on a control. DescribeProperties
// adds one function per name; each, when called, gets the control and a layout value, turns the
// value into a typed one and passes it to the control's setter. Lengths go through
// ReadDesignFigure, which gives the limits to ReadInt before scaling, so limits are in 96 DPI
// units: a margin of 1000 passes and becomes 1500 at 144 DPI. Colours, flags, text and the tab
// order are not scaled.
int ReadDesignFigure(const TWinControl& control, const LayoutValue& value, int min, int max) {
  return control.ScaleFromDesign(ReadInt(value, min, max));
}

namespace {

constexpr int kMaxCoordinate = 32767;

// Layouts can name just the alignments paired here, so a new TAlign value needs its own entry
// before Align can be set to it.
TAlign ReadAlign(const LayoutValue& v) {
  return ReadEnum<TAlign>(v, {{L"alNone", TAlign::alNone},
                              {L"alTop", TAlign::alTop},
                              {L"alBottom", TAlign::alBottom},
                              {L"alLeft", TAlign::alLeft},
                              {L"alRight", TAlign::alRight},
                              {L"alClient", TAlign::alClient}});
}

// Negative figures are let through, unlike in ReadSize, so a control can start left of or above
// its parent's origin: -10 becomes -15 at 144 DPI.
int ReadPosition(const TWinControl& c, const LayoutValue& v) {
  return ReadDesignFigure(c, v, -kMaxCoordinate, kMaxCoordinate);
}

int ReadSize(const TWinControl& c, const LayoutValue& v) { return ReadDesignFigure(c, v, 0, kMaxCoordinate); }

// The setter of one side of the margins.
template <int TMargins::*side>
constexpr auto kMarginSetter = [](TWinControl& c, const LayoutValue& v) {
  // Starts from the current margins because SetMargins takes all four sides: the other three are
  // written back as they were.
  TMargins margins = c.Margins();
  margins.*side = ReadDesignFigure(c, v, 0, 1000);
  c.SetMargins(margins);
};

}  // namespace

void TWinControl::DescribeProperties(PropertyTable& t) {
  t.Add<TWinControl>(L"Left", [](TWinControl& c, const LayoutValue& v) { c.SetLeft(ReadPosition(c, v)); });
  t.Add<TWinControl>(L"Top", [](TWinControl& c, const LayoutValue& v) { c.SetTop(ReadPosition(c, v)); });
  t.Add<TWinControl>(L"Width", [](TWinControl& c, const LayoutValue& v) { c.SetWidth(ReadSize(c, v)); });
  t.Add<TWinControl>(L"Height", [](TWinControl& c, const LayoutValue& v) { c.SetHeight(ReadSize(c, v)); });
  t.Add<TWinControl>(L"ClientWidth", [](TWinControl& c, const LayoutValue& v) { c.SetClientWidth(ReadSize(c, v)); });
  t.Add<TWinControl>(L"ClientHeight", [](TWinControl& c, const LayoutValue& v) { c.SetClientHeight(ReadSize(c, v)); });

  t.Add<TWinControl>(L"Caption", [](TWinControl& c, const LayoutValue& v) { c.SetCaption(ReadText(v)); });
  t.Add<TWinControl>(L"Visible", [](TWinControl& c, const LayoutValue& v) { c.SetVisible(ReadBool(v)); });
  t.Add<TWinControl>(L"Enabled", [](TWinControl& c, const LayoutValue& v) { c.SetEnabled(ReadBool(v)); });
  // An ordinal, not a length, so it bypasses ReadDesignFigure: 3 stays 3 at any density.
  t.Add<TWinControl>(L"TabOrder", [](TWinControl& c, const LayoutValue& v) { c.SetTabOrder(ReadInt(v, 0, 32767)); });
  t.Add<TWinControl>(L"TabStop", [](TWinControl& c, const LayoutValue& v) { c.SetTabStop(ReadBool(v)); });

  t.Add<TWinControl>(L"Color", [](TWinControl& c, const LayoutValue& v) { c.SetColor(ReadColor(v)); });
  t.Add<TWinControl>(L"ParentColor", [](TWinControl& c, const LayoutValue& v) { c.SetParentColor(ReadBool(v)); });
  t.Add<TWinControl>(L"ParentFont", [](TWinControl& c, const LayoutValue& v) { c.SetParentFont(ReadBool(v)); });
  t.Add<TWinControl>(L"Font.Name", [](TWinControl& c, const LayoutValue& v) {
    const std::wstring name = ReadText(v);
    // LF_FACESIZE is 32 and counts the terminating null, so 31 characters pass and 32 throw,
    // before the font is touched.
    if (name.empty() || name.size() >= LF_FACESIZE) {
      throw ELayoutValueError(L"a font name has 1 to " + NumberText(LF_FACESIZE - 1) + L" characters");
    }
    c.Font().SetName(name);
  });
  t.Add<TWinControl>(L"Font.Height", [](TWinControl& c, const LayoutValue& v) {
    // The range is signed because Windows font heights are: negative asks for a character height,
    // positive for a cell height. Scaling keeps the sign.
    c.Font().SetHeight(ReadDesignFigure(c, v, -1000, 1000));
  });
  t.Add<TWinControl>(L"Font.Color", [](TWinControl& c, const LayoutValue& v) { c.Font().SetColor(ReadColor(v)); });
  t.Add<TWinControl>(L"Font.Style", [](TWinControl& c, const LayoutValue& v) { c.Font().SetStyle(ReadFontStyles(v)); });

  t.Add<TWinControl>(L"Align", [](TWinControl& c, const LayoutValue& v) { c.SetAlign(ReadAlign(v)); });
  t.Add<TWinControl>(L"AlignWithMargins",
                     [](TWinControl& c, const LayoutValue& v) { c.SetAlignWithMargins(ReadBool(v)); });
  // The side is fixed at compile time by the member pointer. Nothing checks it against the name,
  // so the two must be kept matching by hand.
  t.Add<TWinControl>(L"Margins.Left", kMarginSetter<&TMargins::Left>);
  t.Add<TWinControl>(L"Margins.Top", kMarginSetter<&TMargins::Top>);
  t.Add<TWinControl>(L"Margins.Right", kMarginSetter<&TMargins::Right>);
  t.Add<TWinControl>(L"Margins.Bottom", kMarginSetter<&TMargins::Bottom>);
}

}  // namespace forms
