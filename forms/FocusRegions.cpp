#include "FocusRegions.h"

#include <algorithm>
#include <new>

#include "Form.h"

namespace forms {
namespace {

bool Shown(const TWinControl& control) noexcept {
  return control.Visible() && control.Enabled() && control.HandleAllocated();
}

// The regions of a form, in tab order; the form itself stands for the
// region of its own stops, which comes where the first of them is.
std::vector<TWinControl*> RegionsOf(TForm& form) {
  std::vector<TWinControl*> regions;
  for (TWinControl* child : form.InTabOrder()) {
    if (!Shown(*child)) continue;
    if (!child->TabStop()) {
      child->AddFocusRegions(regions);
    } else if (std::find(regions.begin(), regions.end(), &form) == regions.end()) {
      regions.push_back(&form);
    }
  }
  return regions;
}

constexpr size_t kNowhere = static_cast<size_t>(-1);

// The place among the form's regions of the one a control lies in, or
// kNowhere.
size_t PlaceOf(const std::vector<TWinControl*>& regions, const TForm& form, const TWinControl& control) {
  for (const TWinControl* c = &control; c && c != &form; c = c->Parent()) {
    if (const auto at = std::find(regions.begin(), regions.end(), c); at != regions.end()) {
      return static_cast<size_t>(at - regions.begin());
    }
    if (c->Parent() == &form) {
      const auto own = std::find(regions.begin(), regions.end(), &form);
      return c->TabStop() && own != regions.end() ? static_cast<size_t>(own - regions.begin()) : kNowhere;
    }
  }
  return kNowhere;
}

// Where the focus goes in a region where nothing has had it yet.
TWinControl* FirstStop(TForm& form, TWinControl& region) {
  if (&region == &form) {
    for (TWinControl* child : form.InTabOrder()) {
      if (Shown(*child) && child->TabStop()) return child;
    }
    return nullptr;
  }
  if (region.TabStop()) return &region;
  const std::vector<TWinControl*> stops = TabStopsIn(region);
  return stops.empty() ? nullptr : stops.front();
}

// The control of a window, or of its nearest ancestor that has one.
TWinControl* ControlOf(HWND window) {
  for (HWND w = window; w; w = GetParent(w)) {
    if (TWinControl* control = TWinControl::FromHandle(w)) return control;
  }
  return nullptr;
}

}  // namespace

void TWinControl::AddFocusRegions(std::vector<TWinControl*>& regions) {
  if (Shown(*this) && (TabStop() || !TabStopsIn(*this).empty())) regions.push_back(this);
}

void FocusRegions::Focused(TForm& form, TWinControl& control) noexcept {
  try {
    std::erase_if(memories_, [](const Memory& memory) { return !memory.region.Get(); });
    const std::vector<TWinControl*> regions = RegionsOf(form);
    const size_t place = PlaceOf(regions, form, control);
    if (place == kNowhere) return;
    TWinControl* region = regions[place];
    const auto known = std::find_if(memories_.begin(), memories_.end(),
                                    [region](const Memory& memory) { return memory.region.Get() == region; });
    if (known != memories_.end()) {
      known->control = Watched<TWinControl>(&control);
    } else {
      memories_.push_back({Watched<TWinControl>(region), Watched<TWinControl>(&control)});
    }
  } catch (const std::bad_alloc&) {
    // Out of memory, the region forgets: F6 then brings the focus to its
    // first stop, which is no harm.
  }
}

TWinControl* FocusRegions::LastIn(const TForm& form, const std::vector<TWinControl*>& regions, size_t place) const {
  for (const Memory& memory : memories_) {
    if (memory.region.Get() != regions[place]) continue;
    TWinControl* control = memory.control.Get();
    return control && control->CanFocus() && PlaceOf(regions, form, *control) == place ? control : nullptr;
  }
  return nullptr;
}

bool FocusRegions::MoveOn(TForm& form, bool backward) {
  const std::vector<TWinControl*> regions = RegionsOf(form);
  if (regions.empty()) return false;
  const size_t count = regions.size();
  const HWND focus = GetFocus();
  const TWinControl* focused = ControlOf(focus);
  const size_t from = focused ? PlaceOf(regions, form, *focused) : kNowhere;
  size_t to = backward ? count - 1 : 0;
  if (from != kNowhere) to = (from + (backward ? count - 1 : 1)) % count;
  TWinControl* target = LastIn(form, regions, to);
  if (!target) target = FirstStop(form, *regions[to]);
  // One focus change, which screen readers hear; none where the focus is already.
  if (target && target->Handle() != focus) ::SetFocus(target->Handle());
  return true;
}

}  // namespace forms
