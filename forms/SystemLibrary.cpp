#include "SystemLibrary.h"

#include <string>

namespace forms {

HMODULE SystemLibrary(const wchar_t* dll) noexcept {
  // Already in the process (user32 always is): no search, no load.
  if (const HMODULE loaded = GetModuleHandleW(dll)) return loaded;
  // By its full path in the system folder: Windows 7 without its update
  // for LOAD_LIBRARY_SEARCH_SYSTEM32 takes no search flags, but a full
  // path leaves nothing to search.
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  try {
    std::wstring path(folder, length);
    path += L'\\';
    path += dll;
    return LoadLibraryW(path.c_str());
  } catch (...) {
    // Out of memory for a path: the library is as missing as if it were.
    return nullptr;
  }
}

}  // namespace forms
