#pragma once
// The functions of uiautomationcore.dll that the tab row's provider calls,
// loaded the first time a UI Automation client asks for the row (see
// forms/SystemLibrary.h): a program that no client ever asks about never
// loads the DLL. Each answers as the system would when the DLL or the
// function is missing: nothing is handed over, no event is raised.

#include <windows.h>

#include <uiautomationcore.h>

#include <string>
#include <vector>

#include "UiaInterfaces.h"

namespace tabs::uia {

// The answer to WM_GETOBJECT for UiaRootObjectId; 0 without the DLL.
LRESULT ReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                 IRawElementProviderSimple* provider) noexcept;
// The system's provider for a window (its frame, process, native handle).
HRESULT HostProviderFromHwnd(HWND window, IRawElementProviderSimple** provider) noexcept;
// Whether any client listens for events at all: raising costs nothing then.
bool ClientsAreListening() noexcept;
void RaiseAutomationEvent(IRawElementProviderSimple* provider, EVENTID event) noexcept;
void RaisePropertyChangedEvent(IRawElementProviderSimple* provider, PROPERTYID property, const VARIANT& oldValue,
                               const VARIANT& newValue) noexcept;
void RaiseStructureChangedEvent(IRawElementProviderSimple* provider, StructureChangeType change, int* runtimeId,
                                int runtimeIdLength) noexcept;
// A provider whose element is gone: clients that still hold it are told so.
void DisconnectProvider(IRawElementProviderSimple* provider) noexcept;

// For tests: while one lives, clients count as listening, and each event
// raised through the functions above is written down here instead, as it is
// raised, with the name of the element it was raised on. (Wine's
// uiautomationcore lacks some of the functions: the log stands in for them.)
class RaisedEventLog {
 public:
  struct Raised {
    enum class Kind { Event, Property, Structure } kind;
    int id;                // the event, the property or the kind of structure change
    std::wstring element;  // the element's name
    VARIANT before;        // a property's values (VT_EMPTY for the others)
    VARIANT after;
    std::vector<int> runtimeId;  // a structure change's
  };
  RaisedEventLog() noexcept;
  RaisedEventLog(const RaisedEventLog&) = delete;
  RaisedEventLog& operator=(const RaisedEventLog&) = delete;
  ~RaisedEventLog();
  const std::vector<Raised>& Events() const noexcept { return raised_; }
  void Clear() noexcept;

 private:
  friend void RaiseAutomationEvent(IRawElementProviderSimple*, EVENTID) noexcept;
  friend void RaisePropertyChangedEvent(IRawElementProviderSimple*, PROPERTYID, const VARIANT&,
                                        const VARIANT&) noexcept;
  friend void RaiseStructureChangedEvent(IRawElementProviderSimple*, StructureChangeType, int*, int) noexcept;
  void Write(Raised raised, IRawElementProviderSimple* element) noexcept;
  std::vector<Raised> raised_;
  RaisedEventLog* previous_;
};

}  // namespace tabs::uia
