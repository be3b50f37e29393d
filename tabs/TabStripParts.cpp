#include "TabStripParts.h"

#include "PageControl.h"
#include "TabSheet.h"
#include "TabStrings.h"
#include "TabStrip.h"

namespace tabs {
namespace {

HitKind HitOf(RowPart part) noexcept {
  switch (part) {
    case RowPart::Tab: return HitKind::Tab;
    case RowPart::ActiveClose: return HitKind::ActiveClose;
    case RowPart::RowClose: return HitKind::RowClose;
    case RowPart::ScrollLeft: return HitKind::ScrollLeft;
    case RowPart::ScrollRight: return HitKind::ScrollRight;
    case RowPart::PageList: return HitKind::PageList;
    case RowPart::Row: break;
  }
  return HitKind::None;
}

std::wstring ActiveCaption(const TTabStrip& strip) {
  const int active = strip.Control().ActivePageIndex();
  return active >= 0 ? strip.Control().Pages(active)->Caption() : std::wstring();
}

}  // namespace

RowButtons ButtonsOf(const StripLayout& layout) noexcept {
  RowButtons buttons{};
  if (layout.hasRowClose) buttons.parts[buttons.count++] = RowPart::RowClose;
  if (layout.scrolls) {
    buttons.parts[buttons.count++] = RowPart::ScrollLeft;
    buttons.parts[buttons.count++] = RowPart::ScrollRight;
    buttons.parts[buttons.count++] = RowPart::PageList;
  }
  return buttons;
}

bool PartShown(const TTabStrip& strip, const StripLayout& layout, PartRef part) noexcept {
  switch (part.part) {
    case RowPart::Row: return true;
    case RowPart::Tab: return part.tab >= 0 && part.tab < strip.Control().PageCount();
    case RowPart::ActiveClose: return layout.hasActiveClose;
    case RowPart::RowClose: return layout.hasRowClose;
    case RowPart::ScrollLeft:
    case RowPart::ScrollRight:
    case RowPart::PageList: return layout.scrolls;
  }
  return false;
}

std::wstring PartName(const TTabStrip& strip, PartRef part) {
  switch (part.part) {
    case RowPart::Row: return TabTextFor(TabText::Pages);
    case RowPart::Tab: return strip.Control().Pages(part.tab)->Caption();
    case RowPart::ActiveClose:
    case RowPart::RowClose:
      // It closes the active page: it says which.
      return CloseButtonText(ActiveCaption(strip), strip.Control().ActivePageIndex() >= 0, false);
    case RowPart::ScrollLeft: return TabTextFor(TabText::ScrollLeft);
    case RowPart::ScrollRight: return TabTextFor(TabText::ScrollRight);
    case RowPart::PageList: return TabTextFor(TabText::AllPages);
  }
  return {};
}

std::wstring PartHelp(const TTabStrip& strip, PartRef part) {
  switch (part.part) {
    case RowPart::ActiveClose:
    case RowPart::RowClose: return CloseButtonText(ActiveCaption(strip), strip.Control().ActivePageIndex() >= 0, true);
    case RowPart::ScrollLeft: return TabTextFor(TabText::ScrollLeft);
    case RowPart::ScrollRight: return TabTextFor(TabText::ScrollRight);
    case RowPart::PageList: return TabTextFor(TabText::AllPagesTip);
    case RowPart::Row:
    case RowPart::Tab: break;
  }
  return {};
}

const wchar_t* PartShortcut(PartRef part) noexcept {
  switch (part.part) {
    case RowPart::Row: return L"Ctrl+Tab";
    case RowPart::ActiveClose:
    case RowPart::RowClose: return L"Ctrl+F4";
    case RowPart::PageList: return L"Ctrl+Shift+A";
    default: return L"";
  }
}

RECT PartRect(const TTabStrip& strip, const StripLayout& layout, PartRef part) noexcept {
  switch (part.part) {
    case RowPart::Row: return {0, 0, strip.Width(), strip.Height()};
    case RowPart::Tab: {
      RECT visible{};
      const RECT tab = layout.Tab(part.tab).rect;
      IntersectRect(&visible, &tab, &layout.tabsArea);
      return visible;
    }
    case RowPart::ActiveClose: return layout.activeClose;
    case RowPart::RowClose: return layout.rowClose;
    case RowPart::ScrollLeft: return layout.scrollLeft;
    case RowPart::ScrollRight: return layout.scrollRight;
    case RowPart::PageList: return layout.pageList;
  }
  return {};
}

bool PartScrolledAway(const StripLayout& layout, PartRef part) noexcept {
  return part.part == RowPart::Tab && !layout.Tab(part.tab).visible;
}

bool PartEnabled(const TTabStrip& strip, const StripLayout& layout, PartRef part) noexcept {
  if (!strip.TakesInput()) return false;
  switch (part.part) {
    case RowPart::ActiveClose:
    case RowPart::RowClose: return layout.active >= 0;
    case RowPart::ScrollLeft: return layout.canScrollLeft;
    case RowPart::ScrollRight: return layout.canScrollRight;
    case RowPart::PageList:
    case RowPart::Row:
    case RowPart::Tab: return true;
  }
  return false;
}

PartUse UsePart(TTabStrip& strip, PartRef part) {
  const StripLayout layout = strip.Layout();
  if (part.part == RowPart::Row || !PartShown(strip, layout, part)) return PartUse::NoAction;
  if (!PartEnabled(strip, layout, part)) return PartUse::NotEnabled;
  TRzPageControl& control = strip.Control();
  switch (part.part) {
    case RowPart::Tab: control.SetActivePageIndex(part.tab); return PartUse::Done;
    case RowPart::ActiveClose:
    case RowPart::RowClose:
      strip.ButtonUsed(HitOf(part.part));
      // May destroy pages, or this row (it stays in memory until the message is done).
      return control.CloseActivePage() ? PartUse::Done : PartUse::Refused;
    case RowPart::ScrollLeft:
    case RowPart::ScrollRight:
      strip.ButtonUsed(HitOf(part.part));
      strip.ScrollTo(strip.FirstVisible() + (part.part == RowPart::ScrollLeft ? -1 : 1));
      return PartUse::Done;
    case RowPart::PageList: strip.ShowPageList(); return PartUse::Done;
    case RowPart::Row: break;
  }
  return PartUse::NoAction;
}

}  // namespace tabs
