#include "UiaCore.h"

#include "forms/SystemLibrary.h"

namespace tabs::uia {
namespace {

template <class Function>
Function Core(const char* name) noexcept {
  return forms::SystemFunction<Function>(L"uiautomationcore.dll", name);
}

}  // namespace

LRESULT ReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                 IRawElementProviderSimple* provider) noexcept {
  using Fn = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
  static const auto function = Core<Fn>("UiaReturnRawElementProvider");
  return function ? function(window, wParam, lParam, provider) : 0;
}

HRESULT HostProviderFromHwnd(HWND window, IRawElementProviderSimple** provider) noexcept {
  using Fn = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
  static const auto function = Core<Fn>("UiaHostProviderFromHwnd");
  if (!provider) return E_INVALIDARG;
  *provider = nullptr;
  return function ? function(window, provider) : E_NOTIMPL;
}

bool ClientsAreListening() noexcept {
  using Fn = BOOL(WINAPI*)();
  static const auto function = Core<Fn>("UiaClientsAreListening");
  return function && function();
}

void RaiseAutomationEvent(IRawElementProviderSimple* provider, EVENTID event) noexcept {
  using Fn = HRESULT(WINAPI*)(IRawElementProviderSimple*, EVENTID);
  static const auto function = Core<Fn>("UiaRaiseAutomationEvent");
  if (function) function(provider, event);
}

void RaisePropertyChangedEvent(IRawElementProviderSimple* provider, PROPERTYID property, const VARIANT& oldValue,
                               const VARIANT& newValue) noexcept {
  using Fn = HRESULT(WINAPI*)(IRawElementProviderSimple*, PROPERTYID, VARIANT, VARIANT);
  static const auto function = Core<Fn>("UiaRaiseAutomationPropertyChangedEvent");
  if (function) function(provider, property, oldValue, newValue);
}

void RaiseStructureChangedEvent(IRawElementProviderSimple* provider, StructureChangeType change, int* runtimeId,
                                int runtimeIdLength) noexcept {
  using Fn = HRESULT(WINAPI*)(IRawElementProviderSimple*, StructureChangeType, int*, int);
  static const auto function = Core<Fn>("UiaRaiseStructureChangedEvent");
  if (function) function(provider, change, runtimeId, runtimeIdLength);
}

void DisconnectProvider(IRawElementProviderSimple* provider) noexcept {
  using Fn = HRESULT(WINAPI*)(IRawElementProviderSimple*);
  static const auto function = Core<Fn>("UiaDisconnectProvider");
  if (function) function(provider);
}

}  // namespace tabs::uia
