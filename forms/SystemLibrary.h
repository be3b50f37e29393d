#pragma once
// Functions of Windows system DLLs that the program needs only sometimes,
// loaded the first time they are asked for: a program that never needs
// them (no screen reader ever asks for the tab row, say) pays nothing for
// them at start, where a DLL that the executable imports is loaded, with
// everything it imports, before the first line of the program runs.

#include <windows.h>

namespace forms {

// A DLL of the system folder, loaded from there and nowhere else (never the
// program's folder or the current one), and kept for the life of the
// process; null when it cannot be loaded.
HMODULE SystemLibrary(const wchar_t* dll) noexcept;

// A function of a system DLL, or null when the DLL or the function is
// missing (as on a Windows older than the function).
template <class Function>
Function SystemFunction(const wchar_t* dll, const char* name) noexcept {
  const HMODULE module = SystemLibrary(dll);
  return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace forms
