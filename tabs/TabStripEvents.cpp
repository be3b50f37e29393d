#include "TabStripEvents.h"

#include <algorithm>

#include "PageControl.h"
#include "RowCommands.h"
#include "TabSheet.h"
#include "TabStrip.h"
#include "TabStripAutomation.h"
#include "TabStripParts.h"
#include "forms/OleAutomation.h"

namespace tabs {

using namespace forms;

namespace {

unsigned Bit(RowPart part) noexcept { return 1u << static_cast<unsigned>(part); }

// The buttons the row shows, one bit each, the close button on the active tab included.
unsigned ButtonsShown(const StripLayout& layout) noexcept {
  unsigned shown = 0;
  for (const RowPart button : kButtons) {
    if (ButtonShown(layout, button)) shown |= Bit(button);
  }
  return shown;
}

LONG ChildIdOf(const TTabStrip& row, const StripLayout& layout, PartRef part) noexcept {
  return MsaaChildrenOf(row, layout).IdOf(part);
}

void Notify(const TTabStrip& row, DWORD event, LONG child) noexcept {
  NotifyWinEvent(event, row.Handle(), OBJID_CLIENT, child);
}

}  // namespace

StripEvents::Batch::Batch(StripEvents& events) noexcept : events_(events), watch_(events.row_.Watch()) {
  ++events_.depth_;
}

StripEvents::Batch::~Batch() {
  if (!watch_.Alive()) return;
  if (--events_.depth_ > 0) return;
  try {
    events_.Settle();
  } catch (...) {
    // Telling allocates (names, lists). Without the memory a screen reader
    // misses this change; the row, and the program, go on.
  }
}

void StripEvents::TabAdded(const TRzTabSheet& page) {
  added_.push_back({Watched<const TRzTabSheet>(&page), page.Serial()});
}

void StripEvents::TabRemoved(unsigned serial, int index) { removed_.push_back({serial, index}); }

void StripEvents::TabRenamed(const TRzTabSheet& page) { renamed_.emplace_back(&page); }

void StripEvents::Invoked(PartRef button) {
  // The moment it is pressed, while the button is still there: what it
  // does is told once that has settled. The list of pages' button tells of
  // its list opening instead.
  StripAutomation* automation = row_.Automation();
  if (automation && IsButton(button.part) && button.part != RowPart::PageList) {
    automation->RaiseEvent(button, uia::kInvokeInvokedEventId);
  }
}

void StripEvents::FocusArrived() noexcept {
  focused_ = true;
  focusArrived_ = true;
}

void StripEvents::FocusLeft() noexcept {
  focused_ = false;
  focusArrived_ = false;
}

StripEvents::Told StripEvents::Now() const {
  Told now;
  const TRzTabSheet* shown = row_.Control().ShownPage();
  now.selected = shown ? shown->Serial() : 0;
  now.focusedTab = focused_ ? now.selected : 0;
  now.enabled = RowTakesInput(row_);
  now.buttons = ButtonsShown(row_.Layout());
  now.listOpen = row_.PageListOpen();
  now.closeName = CommandName(RowCommand::CloseActivePage, shown);
  return now;
}

void StripEvents::Forget() noexcept {
  added_.clear();
  removed_.clear();
  renamed_.clear();
  focusArrived_ = false;
  try {
    told_ = Now();
  } catch (...) {
    // Without the memory to read the row, the next telling starts from
    // nothing, and may tell what did not change: better than telling nothing.
    told_ = {};
  }
}

void StripEvents::Settle() {
  if (telling_ || !row_.HandleAllocated() || row_.Destroying()) return;
  telling_ = true;
  struct Done {
    bool& telling;
    ~Done() { telling = false; }
  } done{telling_};
  const Told now = Now();
  Tell(now);
  told_ = now;
  added_.clear();
  removed_.clear();
  renamed_.clear();
  focusArrived_ = false;
}

// Tabs and buttons that came and went. One that came is told on itself, one
// that went on its parent; more than one at once in one event on the row,
// for MSAA and UI Automation alike.
void StripEvents::TellStructure(const Told& now) {
  const TRzPageControl& control = row_.Control();
  StripAutomation* automation = row_.Automation();
  const StripLayout layout = row_.Layout();
  // A page that came and went within one change is no change.
  const auto cameAndWent = [this](unsigned serial) {
    return std::any_of(added_.begin(), added_.end(), [serial](const Added& a) { return a.serial == serial; });
  };
  std::vector<PartRef> added;
  for (const Added& page : added_) {
    if (const int index = control.IndexOfPage(page.page.Get()); index >= 0) added.push_back({RowPart::Tab, index});
  }
  std::vector<Removed> removed;
  for (const Removed& tab : removed_) {
    if (automation) automation->ForgetTab(tab.serial);
    if (!cameAndWent(tab.serial)) removed.push_back(tab);
  }
  std::vector<RowPart> shown;
  std::vector<RowPart> hidden;
  for (const RowPart button : kButtons) {
    const bool was = (told_.buttons & Bit(button)) != 0;
    const bool is = (now.buttons & Bit(button)) != 0;
    if (is && !was) shown.push_back(button);
    if (was && !is) hidden.push_back(button);
  }
  const size_t comings = added.size() + shown.size();
  const size_t goings = removed.size() + hidden.size();
  if (comings + goings == 0) return;

  // MSAA: a single tab's coming or going by its child id, anything more as
  // the row's children being reordered.
  if (comings + goings == 1 && added.size() == 1) {
    Notify(row_, EVENT_OBJECT_CREATE, added[0].tab + 1);
  } else if (comings + goings == 1 && removed.size() == 1) {
    Notify(row_, EVENT_OBJECT_DESTROY, removed[0].index + 1);
  } else {
    Notify(row_, EVENT_OBJECT_REORDER, CHILDID_SELF);
  }
  if (!automation) return;
  if (goings == 1) {
    if (!removed.empty()) automation->RaiseRemoved({RowPart::Row}, RowPart::Tab, removed[0].serial);
    // The close button on the active tab belonged to that tab, which may be gone with it.
    if (!hidden.empty()) {
      const bool onTab = hidden[0] == RowPart::ActiveClose && layout.active >= 0;
      automation->RaiseRemoved(onTab ? PartRef{RowPart::Tab, layout.active} : PartRef{RowPart::Row}, hidden[0], 0);
    }
  } else if (goings > 1) {
    automation->RaiseManyChanged(false);
  }
  if (comings == 1) {
    automation->RaiseAdded(added.empty() ? PartRef{shown[0], shown[0] == RowPart::ActiveClose ? layout.active : -1}
                                         : added[0]);
  } else if (comings > 1) {
    automation->RaiseManyChanged(true);
  }
}

void StripEvents::Tell(const Told& now) {
  const TRzPageControl& control = row_.Control();
  StripAutomation* automation = row_.Automation();
  const StripLayout layout = row_.Layout();
  TellStructure(now);

  // Names: a tab renamed, and the close buttons, which name the page they close.
  for (const Watched<const TRzTabSheet>& page : renamed_) {
    const int index = control.IndexOfPage(page.Get());
    if (index < 0) continue;
    Notify(row_, EVENT_OBJECT_NAMECHANGE, index + 1);
    if (automation) {
      ScopedVariant before;
      ScopedVariant after;
      if (SUCCEEDED(SetText(after.Get(), page.Get()->Caption()))) {
        automation->RaisePropertyChanged({RowPart::Tab, index}, UIA_NamePropertyId, *before.Get(), *after.Get());
      }
    }
  }
  if (now.closeName != told_.closeName) {
    // The texts are made only for a UI Automation client: making them loads
    // oleaut32, which a program without one never needs.
    ScopedVariant before;
    ScopedVariant after;
    const bool texts = automation && SUCCEEDED(SetText(before.Get(), told_.closeName)) &&
                       SUCCEEDED(SetText(after.Get(), now.closeName));
    for (const RowPart close : {RowPart::RowClose, RowPart::ActiveClose}) {
      if (!(now.buttons & Bit(close))) continue;
      const PartRef part{close, close == RowPart::ActiveClose ? layout.active : -1};
      if (close == RowPart::RowClose) Notify(row_, EVENT_OBJECT_NAMECHANGE, ChildIdOf(row_, layout, part));
      if (automation && texts) automation->RaisePropertyChanged(part, UIA_NamePropertyId, *before.Get(), *after.Get());
    }
  }

  // The selection: the tab that came forward, and the one that went back.
  const int selected = layout.active;
  if (now.selected != told_.selected) {
    if (selected >= 0) Notify(row_, EVENT_OBJECT_SELECTION, selected + 1);
    if (automation) {
      ScopedVariant yes;
      ScopedVariant no;
      SetBool(yes.Get(), true);
      SetBool(no.Get(), false);
      for (int i = 0; i < control.PageCount() && told_.selected != 0; ++i) {
        if (control.PageAt(i)->Serial() != told_.selected) continue;
        automation->RaisePropertyChanged({RowPart::Tab, i}, UIA_SelectionItemIsSelectedPropertyId, *yes.Get(),
                                         *no.Get());
        break;
      }
      if (selected >= 0) {
        automation->RaiseEvent({RowPart::Tab, selected}, uia::kSelectionItemElementSelectedEventId);
        automation->RaisePropertyChanged({RowPart::Tab, selected}, UIA_SelectionItemIsSelectedPropertyId, *no.Get(),
                                         *yes.Get());
      }
    }
  }

  // States: the row behind a modal dialog or back, the list of pages open or closed.
  if (now.enabled != told_.enabled) {
    Notify(row_, EVENT_OBJECT_STATECHANGE, CHILDID_SELF);
    if (automation) {
      ScopedVariant before;
      ScopedVariant after;
      SetBool(before.Get(), told_.enabled);
      SetBool(after.Get(), now.enabled);
      automation->RaisePropertyChanged({RowPart::Row}, UIA_IsEnabledPropertyId, *before.Get(), *after.Get());
    }
  }
  if (now.listOpen != told_.listOpen && (now.buttons & Bit(RowPart::PageList))) {
    Notify(row_, EVENT_OBJECT_STATECHANGE, ChildIdOf(row_, layout, {RowPart::PageList}));
    if (automation) {
      ScopedVariant before;
      ScopedVariant after;
      SetInt(before.Get(), told_.listOpen ? uia::ExpandCollapseState_Expanded : uia::ExpandCollapseState_Collapsed);
      SetInt(after.Get(), now.listOpen ? uia::ExpandCollapseState_Expanded : uia::ExpandCollapseState_Collapsed);
      automation->RaisePropertyChanged({RowPart::PageList}, UIA_ExpandCollapseExpandCollapseStatePropertyId,
                                       *before.Get(), *after.Get());
    }
  }

  // The focus, last: on the tab that has it, once for each tab it comes to,
  // and again when it comes back to the row.
  if (now.focusedTab != 0 && selected >= 0 && (now.focusedTab != told_.focusedTab || focusArrived_)) {
    Notify(row_, EVENT_OBJECT_FOCUS, selected + 1);
    if (automation) automation->RaiseEvent({RowPart::Tab, selected}, uia::kAutomationFocusChangedEventId);
  }
}

}  // namespace tabs
