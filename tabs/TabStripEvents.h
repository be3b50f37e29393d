#pragma once
// What the tab row tells assistive technology of its changes, in one place
// for MSAA's WinEvents and UI Automation's events alike, so that both tell
// the same, each change once.
//
// A screen reader announces every event it hears, as it hears it: three
// focus events for one key press are three announcements. So changes are
// not told as they happen, when the row may be halfway through (a page
// shown before the focus has settled, a tab gone before the next one comes
// forward); they are noted, and told once the change has settled: when the
// outermost Batch ends (a command, a page coming, going or renamed, the
// focus arriving), or before a loop of its own starts (a menu, a modal
// dialog), whose user must hear what happened so far. What is told is what
// differs from what was told last: a page brought forward and back again
// within one change is no change.

#include <windows.h>

#include <string>
#include <vector>

#include "RowParts.h"
#include "forms/Component.h"

namespace tabs {

class TRzTabSheet;
class TTabStrip;

class StripEvents {
 public:
  explicit StripEvents(TTabStrip& row) noexcept : row_(row) {}
  StripEvents(const StripEvents&) = delete;
  StripEvents& operator=(const StripEvents&) = delete;

  // While one lives, what changes is told when the last one ends. The row
  // may be destroyed meanwhile; then nothing is told.
  class Batch {
   public:
    explicit Batch(StripEvents& events) noexcept;
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch();

   private:
    StripEvents& events_;
    forms::LifeWatch watch_;
  };

  // What a state of the row cannot show, noted as it happens.
  void TabAdded(const TRzTabSheet& page);
  void TabRemoved(unsigned serial, int index);
  void TabRenamed(const TRzTabSheet& page);
  // A button was pressed, by the mouse or by a client: UI Automation's
  // clients hear that it was invoked, at once.
  void Invoked(PartRef button);
  // The row took the keyboard's focus (it tells which tab has it), or let it go.
  void FocusArrived() noexcept;
  void FocusLeft() noexcept;

  // Tells what has changed now, whatever batches are open.
  void Settle();
  // Takes the row as it is now as what was told: nothing that happened
  // before is told (the row's window was just made, or is going).
  void Forget() noexcept;

 private:
  // What the row showed when it was last told, as far as it is told of.
  struct Told {
    unsigned selected = 0;    // the active tab's page, by serial number; 0 for none
    unsigned focusedTab = 0;  // the tab the focus was last told on; 0 for none
    bool enabled = false;
    unsigned buttons = 0;  // the parts shown, one bit each
    bool listOpen = false;
    std::wstring closeName;
  };
  Told Now() const;
  void Tell(const Told& now);
  void TellStructure(const Told& now);

  TTabStrip& row_;
  int depth_ = 0;
  bool telling_ = false;
  bool focused_ = false;
  bool focusArrived_ = false;
  Told told_;
  // Tabs added, removed and renamed since the last telling.
  struct Added {
    forms::Watched<const TRzTabSheet> page;
    unsigned serial;
  };
  std::vector<Added> added_;
  struct Removed {
    unsigned serial;
    int index;  // its place when it went
  };
  std::vector<Removed> removed_;
  std::vector<forms::Watched<const TRzTabSheet>> renamed_;
};

}  // namespace tabs
