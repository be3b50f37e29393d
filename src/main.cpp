// The entry point.

#include <windows.h>

#include "StartUp.h"
#include "forms/Application.h"

namespace {

// Only the system folder is searched for DLLs, never the current or the
// program's folder. Older systems lack the call; there the current folder
// at least is taken out of the search.
void RestrictDllSearch() {
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto setDirectories = kernel ? reinterpret_cast<SetDefaultDllDirectoriesFn>(
                                           reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")))
                                     : nullptr;
  if (!setDirectories || !setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) SetDllDirectoryW(L"");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  RestrictDllSearch();
  try {
    return RunTabdock();
  } catch (...) {
    // Start-up failed (the main window could not be built): say why, and stop.
    forms::Application->HandleException(std::current_exception());
    return 1;
  }
}
