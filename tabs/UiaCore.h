#pragma once
// The functions of uiautomationcore.dll that the tab row's provider calls,
// loaded the first time a UI Automation client asks for the row (see
// forms/SystemLibrary.h): a program that no client ever asks about never
// loads the DLL. Each answers as the system would when the DLL or the
// function is missing: nothing is handed over, no event is raised.

#include <windows.h>

#include <uiautomationcore.h>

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

}  // namespace tabs::uia
