#pragma once
// A static text. With AutoSize (the default) it takes the size its caption
// needs in its font, so no caption is cut off at any density.

#include "WinControl.h"

namespace forms {

class TLabel : public TWinControl {
 public:
  FORMS_CLASS_INFO

  explicit TLabel(TComponent* owner);

  bool AutoSize() const noexcept { return autoSize_; }
  void SetAutoSize(bool value);

  void Loaded() override;

 protected:
  void CreateParams(WindowParams& params) override;
  void FontChanged() override;
  void CaptionChanged() override;

 private:
  void AdjustSize();

  bool autoSize_ = true;
};

}  // namespace forms
