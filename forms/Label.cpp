/*
 * Wraps the system's static control and keeps its bounds fitted to the caption. A change of
 * caption, font or AutoSize, and the end of loading, all lead to AdjustSize, which measures on a
 * screen DC instead of the label's own.
 */
#include "Label.h"

#include <string>

#include "Properties.h"

namespace forms {
namespace {

void DescribeLabel(PropertyTable& table) {
  table.Add<TLabel>(L"AutoSize", [](TLabel& l, const LayoutValue& v) { l.SetAutoSize(ReadBool(v)); });
}

}  // namespace

const ClassInfo TLabel::StaticClass{L"TLabel", &TWinControl::StaticClass, &ClassInfo::ConstructWith<TLabel>,
                                    &DescribeLabel};

TLabel::TLabel(TComponent* owner) : TWinControl(owner) {
  SetParentColor(true);
  SetBounds(0, 0, ScaleFromDesign(31), ScaleFromDesign(13));
}

void TLabel::CreateParams(WindowParams& params) {
  TWinControl::CreateParams(params);
  params.className = L"STATIC";
  params.standardControl = true;
  params.style = (params.style & ~WS_CLIPCHILDREN) | SS_LEFT;
}

void TLabel::SetAutoSize(bool value) {
  autoSize_ = value;
  AdjustSize();
}

void TLabel::CaptionChanged() { AdjustSize(); }

void TLabel::FontChanged() {
  TWinControl::FontChanged();
  AdjustSize();
}

void TLabel::Loaded() {
  TWinControl::Loaded();
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!autoSize_) return;
  const std::wstring text = Caption();
  WindowDc screen(nullptr);
  if (!screen.Get()) return;
  // Declared after the DC, so the old font is selected back before the DC is released.
  SelectScope font(screen.Get(), Font().Handle());
  RECT rect{0, 0, 0, 0};
  // An empty caption is measured as a space: the label gets no width but keeps the height of one
  // line.
  const std::wstring measured = text.empty() ? std::wstring(L" ") : text;
  DrawTextW(screen.Get(), measured.c_str(), static_cast<int>(measured.size()), &rect, DT_CALCRECT | DT_LEFT);
  SetBounds(Left(), Top(), text.empty() ? 0 : rect.right, rect.bottom);
}

}  // namespace forms
