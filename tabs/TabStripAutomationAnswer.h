#pragma once
// How the tab row's UI Automation elements answer (TabStripAutomation.h):
// the template members that both of its source files use.

#include <new>

#include "TabStrip.h"
#include "TabStripAutomation.h"
#include "forms/WindowThreadCall.h"

namespace tabs {

template <class Body>
HRESULT StripAutomation::Answer(Body&& body) noexcept {
  StripAutomation& row = Row();
  HRESULT result = uia::kElementNotAvailable;
  const auto task = [&]() noexcept {
    TTabStrip* strip = row.strip_;
    if (!strip) return;
    // A COM method answers with an error code: no C++ exception may cross
    // into its caller. Laying out the row and naming its parts allocate.
    try {
      const StripLayout layout = strip->Layout();
      PartRef part;
      if (Resolve(*strip, layout, part)) result = body(*strip, layout, part);
    } catch (const std::bad_alloc&) {
      result = E_OUTOFMEMORY;
    } catch (...) {
      result = E_FAIL;
    }
  };
  switch (forms::CallOnWindowThread(window_, task)) {
    case forms::WindowThreadOutcome::Ran: return result;
    case forms::WindowThreadOutcome::TimedOut: return uia::kTimeout;
    case forms::WindowThreadOutcome::Gone: break;
  }
  return uia::kElementNotAvailable;
}

template <class Interface>
HRESULT StripAutomation::HandOut(const TTabStrip& strip, PartRef part, Interface** out) {
  *out = static_cast<Interface*>(Row().ElementOf(strip, part));
  return S_OK;
}

}  // namespace tabs
