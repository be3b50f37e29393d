#pragma once
// The widths of a row's tabs, and where each tab starts: kept as tabs come,
// go and change, so that finding a tab's place, or the tab at a place, does
// not add up the widths of every tab before it. A row of a thousand tabs is
// laid out, hit-tested and scrolled as quickly as a row of three.
//
// A row narrower than its widest tab cuts every tab to its own width (the
// cap, see StripLayout); the places are kept for the cap last asked for, and
// a cap at least as wide as the widest tab cuts nothing, so that resizing a
// row of ordinary width never makes them again.

#include <climits>
#include <vector>

namespace tabs {

class TabWidths {
 public:
  int Count() const noexcept { return static_cast<int>(widths_.size()); }
  // A tab's width as it was given, before any cap.
  int Natural(int index) const { return widths_[static_cast<size_t>(index)]; }

  void Insert(int index, int width);
  void Erase(int index);
  void Set(int index, int width);
  void Assign(std::vector<int> widths);

  // With every tab cut to at most `cap` pixels:
  int Width(int index, int cap) const;
  // Where a tab starts: the widths of the tabs before it; Offset(Count())
  // is the width of them all.
  int Offset(int index, int cap) const;
  int Total(int cap) const { return Offset(Count(), cap); }
  // The tab whose span holds `x` (an offset from the first tab's start), or
  // -1 beyond either end.
  int IndexAt(int x, int cap) const;

 private:
  // The cap in force: none while it cuts nothing.
  int Effective(int cap) const;
  // Brings the places up to date for `cap`, up to and including `index`.
  void Settle(int index, int cap) const;
  // From this tab on, the places are to be made again.
  void Invalidate(int from) noexcept;

  std::vector<int> widths_;
  // The widest tab, found again only when the widest went or narrowed.
  mutable int widest_ = 0;
  mutable bool widestKnown_ = true;
  // offsets_[i] is where tab i starts under cap_, for i < settled_.
  mutable std::vector<int> offsets_{0};
  mutable int cap_ = INT_MAX;
  mutable int settled_ = 1;
};

}  // namespace tabs
