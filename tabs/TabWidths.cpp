/*
 * Keeps running sums of the tab widths, made only as far as a query needs. Edits change the
 * natural widths and lower settled_, the count of offsets still right; a query settles the cap
 * through Effective, and Settle then extends the sums. The queries are const yet write these
 * caches.
 */
#include "TabWidths.h"

#include <algorithm>
#include <utility>

namespace tabs {

void TabWidths::Insert(int index, int width) {
  widths_.insert(widths_.begin() + index, width);
  if (width > widest_) widest_ = width;
  Invalidate(index);
}

void TabWidths::Erase(int index) {
  const int width = widths_[static_cast<size_t>(index)];
  widths_.erase(widths_.begin() + index);
  // The widest tab went: which is widest now is found when next needed.
  if (width >= widest_) widestKnown_ = false;
  Invalidate(index);
}

void TabWidths::Set(int index, int width) {
  int& kept = widths_[static_cast<size_t>(index)];
  if (kept == width) return;
  if (kept >= widest_ && width < kept) widestKnown_ = false;
  kept = width;
  if (width > widest_) widest_ = width;
  Invalidate(index);
}

void TabWidths::Assign(std::vector<int> widths) {
  widths_ = std::move(widths);
  widestKnown_ = false;
  Invalidate(0);
}

// A width moves only the tabs after it: a change at tab 2 keeps offsets 0 to 2, so settled_
// becomes at most 3.
void TabWidths::Invalidate(int from) noexcept {
  // The places before the changed tab stay right.
  settled_ = std::min(settled_, from + 1);
}

int TabWidths::Effective(int cap) const {
  if (!widestKnown_) {
    widest_ = widths_.empty() ? 0 : *std::max_element(widths_.begin(), widths_.end());
    widestKnown_ = true;
  }
  return cap >= widest_ ? INT_MAX : cap;
}

void TabWidths::Settle(int index, int cap) const {
  const int effective = Effective(cap);
  if (effective != cap_) {
    cap_ = effective;
    // The first tab starts at 0 under every cap, so that one place stays.
    settled_ = 1;
  }
  offsets_.resize(widths_.size() + 1);
  for (; settled_ <= index; ++settled_) {
    const size_t i = static_cast<size_t>(settled_);
    offsets_[i] = offsets_[i - 1] + std::min(widths_[i - 1], cap_);
  }
}

int TabWidths::Width(int index, int cap) const { return std::min(widths_[static_cast<size_t>(index)], Effective(cap)); }

int TabWidths::Offset(int index, int cap) const {
  Settle(index, cap);
  return offsets_[static_cast<size_t>(index)];
}

int TabWidths::IndexAt(int x, int cap) const {
  const int count = Count();
  if (count == 0 || x < 0) return -1;
  Settle(count, cap);
  // Widths 50, 80, 30 under cap 60 give offsets 0, 50, 110, 140: x = 60 is in tab 1, x = 140 in
  // none.
  if (x >= offsets_[static_cast<size_t>(count)]) return -1;
  // The last tab that starts at or before x.
  const auto after = std::upper_bound(offsets_.begin(), offsets_.begin() + count + 1, x);
  return static_cast<int>(after - offsets_.begin()) - 1;
}

}  // namespace tabs
