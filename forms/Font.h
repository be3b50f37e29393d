#pragma once
// A control's font: name, height in device pixels (negative: character
// height, as in LOGFONT), colour and style. Fonts with equal settings share
// one GDI font, so a form full of controls that take their parent's font
// holds a single handle.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "Handles.h"
#include "Types.h"

namespace forms {

class TFont {
 public:
  TFont();
  // A control's own font tells the control of every change it takes; the
  // wiring is fixed when the font is made, and a copy has none.
  explicit TFont(std::function<void()> changed);
  TFont(const TFont& other);
  TFont& operator=(const TFont&) = delete;

  const std::wstring& Name() const noexcept { return name_; }
  void SetName(std::wstring name);
  int Height() const noexcept { return height_; }
  void SetHeight(int height);
  TColor Color() const noexcept { return color_; }
  void SetColor(TColor color);
  TFontStyles Style() const noexcept { return style_; }
  void SetStyle(TFontStyles style);

  // Copies every setting of another font (and reports one change).
  void Assign(const TFont& other);
  bool operator==(const TFont& other) const;

  LOGFONTW LogFont() const;
  // The GDI font for these settings; valid while this font keeps them.
  HFONT Handle() const;

 private:
  void Changed();

  const std::function<void()> changed_;

  std::wstring name_ = L"Tahoma";
  int height_ = -11;
  TColor color_ = clWindowText;
  TFontStyles style_ = 0;
  mutable std::shared_ptr<const FontHandle> handle_;
};

// The shared GDI font for a LOGFONT; lives while anyone holds it.
std::shared_ptr<const FontHandle> SharedFont(const LOGFONTW& font);

}  // namespace forms
