/*
 * Forwards UI Automation calls to functions looked up by name in the system DLL, with a fallback
 * where one is not found. The three Raise functions first look at eventLog: while a log is alive
 * they write the event there and the DLL's function is not called. A logged event owns its
 * VARIANTs from Write until Clear.
 */
#include "UiaCore.h"

#include "forms/OleAutomation.h"
#include "forms/SystemLibrary.h"

namespace tabs::uia {
namespace {

template <class Function>
Function Core(const char* name) noexcept {
  return forms::SystemFunction<Function>(L"uiautomationcore.dll", name);
}

// The newest living log, the only one that gets events; each log remembers the one before it in
// previous_.
RaisedEventLog* eventLog = nullptr;

}  // namespace

RaisedEventLog::RaisedEventLog() noexcept : previous_(eventLog) { eventLog = this; }

// Logs must end in the reverse order of their making, or eventLog would be left pointing at one
// that is gone.
RaisedEventLog::~RaisedEventLog() {
  Clear();
  eventLog = previous_;
}

void RaisedEventLog::Clear() noexcept {
  for (Raised& raised : raised_) {
    forms::ClearVariant(&raised.before);
    forms::ClearVariant(&raised.after);
  }
  raised_.clear();
}

// Takes over the VARIANTs in raised: moving it copies their bits, so the caller must not clear its
// own afterwards. The name is asked for now, as the element may change or go before the test reads
// the log.
void RaisedEventLog::Write(Raised raised, IRawElementProviderSimple* element) noexcept {
  try {
    VARIANT name;
    forms::SetEmpty(&name);
    if (element && SUCCEEDED(element->GetPropertyValue(UIA_NamePropertyId, &name)) && name.vt == VT_BSTR) {
      raised.element = forms::BstrText(name.bstrVal);
    }
    forms::ClearVariant(&name);
    raised_.push_back(std::move(raised));
  } catch (...) {
    // A test's log without the memory to grow misses the event; the test
    // that reads it fails then, as it should.
  }
}

LRESULT ReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                 IRawElementProviderSimple* provider) noexcept {
  using Fn = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
  // Looked up once, on the first call; a null result is kept too, so a failed lookup is not tried
  // again.
  static const auto function = Core<Fn>("UiaReturnRawElementProvider");
  return function ? function(window, wParam, lParam, provider) : 0;
}

HRESULT HostProviderFromHwnd(HWND window, IRawElementProviderSimple** provider) noexcept {
  using Fn = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
  static const auto function = Core<Fn>("UiaHostProviderFromHwnd");
  // The result is set to null before the call, so that a caller who gets E_NOTIMPL does not read a
  // stale pointer.
  if (!provider) return E_INVALIDARG;
  *provider = nullptr;
  return function ? function(window, provider) : E_NOTIMPL;
}

bool ClientsAreListening() noexcept {
  using Fn = BOOL(WINAPI*)();
  static const auto function = Core<Fn>("UiaClientsAreListening");
  return eventLog || (function && function());
}

void RaiseAutomationEvent(IRawElementProviderSimple* provider, EVENTID event) noexcept {
  using Fn = HRESULT(WINAPI*)(IRawElementProviderSimple*, EVENTID);
  static const auto function = Core<Fn>("UiaRaiseAutomationEvent");
  if (eventLog) return eventLog->Write({RaisedEventLog::Raised::Kind::Event, event, {}, {}, {}, {}}, provider);
  if (function) function(provider, event);
}

void RaisePropertyChangedEvent(IRawElementProviderSimple* provider, PROPERTYID property, const VARIANT& oldValue,
                               const VARIANT& newValue) noexcept {
  using Fn = HRESULT(WINAPI*)(IRawElementProviderSimple*, PROPERTYID, VARIANT, VARIANT);
  static const auto function = Core<Fn>("UiaRaiseAutomationPropertyChangedEvent");
  if (eventLog) {
    RaisedEventLog::Raised raised{RaisedEventLog::Raised::Kind::Property, property, {}, {}, {}, {}};
    forms::SetEmpty(&raised.before);
    forms::SetEmpty(&raised.after);
    // The caller keeps its own values, so the log needs copies that Clear can release.
    forms::CopyVariant(&raised.before, oldValue);
    forms::CopyVariant(&raised.after, newValue);
    return eventLog->Write(std::move(raised), provider);
  }
  if (function) function(provider, property, oldValue, newValue);
}

void RaiseStructureChangedEvent(IRawElementProviderSimple* provider, StructureChangeType change, int* runtimeId,
                                int runtimeIdLength) noexcept {
  using Fn = HRESULT(WINAPI*)(IRawElementProviderSimple*, StructureChangeType, int*, int);
  static const auto function = Core<Fn>("UiaRaiseStructureChangedEvent");
  if (eventLog) {
    // The kind of change goes into id, and the runtime id is copied, as the caller's array need
    // not outlive the call.
    RaisedEventLog::Raised raised{RaisedEventLog::Raised::Kind::Structure, change, {}, {}, {}, {}};
    forms::SetEmpty(&raised.before);
    forms::SetEmpty(&raised.after);
    try {
      raised.runtimeId.assign(runtimeId, runtimeId + runtimeIdLength);
    } catch (...) {
      // As in Write: the test's log misses it, and the test fails.
    }
    return eventLog->Write(std::move(raised), provider);
  }
  if (function) function(provider, change, runtimeId, runtimeIdLength);
}

// Unlike the Raise functions, this goes to the DLL even while a log is alive, and writes nothing
// down.
void DisconnectProvider(IRawElementProviderSimple* provider) noexcept {
  using Fn = HRESULT(WINAPI*)(IRawElementProviderSimple*);
  static const auto function = Core<Fn>("UiaDisconnectProvider");
  if (function) function(provider);
}

}  // namespace tabs::uia
