#pragma once
// The regions of a window, which F6 and Shift+F6 move the focus between, as
// users of windows made of panes expect. The regions follow the tab order,
// which is the order they show in, and the keys go round them:
//  - the form's own focus stops (the controls placed on it directly) are
//    one region;
//  - every other control on the form that holds a stop is a region of its
//    own, unless it names the regions it is made of (TWinControl::
//    AddFocusRegions), as a control of several parts may;
//  - what is hidden or disabled, or holds no stop, is passed over.
// The focus comes into a region on the control that last had it there,
// else on the region's first stop (a control that is a stop itself takes
// it).

#include <vector>

#include "Component.h"

namespace forms {

class TForm;
class TWinControl;

// What a top-level form keeps of its regions: the control that last had the
// focus in each.
class FocusRegions {
 public:
  // A control inside the form (in a docked form too) took the focus.
  void Focused(TForm& form, TWinControl& control) noexcept;
  // Moves the focus to the region after the one that has it, or before it
  // (`backward`); from outside every region, to the first or the last.
  // False when the form has no region.
  bool MoveOn(TForm& form, bool backward);

 private:
  struct Memory {
    Watched<TWinControl> region;
    Watched<TWinControl> control;
  };
  // The control that last had the focus in a region, while it lives, lies
  // there and can take the focus; else null.
  TWinControl* LastIn(const TForm& form, const std::vector<TWinControl*>& regions, size_t place) const;

  std::vector<Memory> memories_;
};

}  // namespace forms
