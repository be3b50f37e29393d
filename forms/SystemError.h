#pragma once

#include <windows.h>

#include <string>

namespace forms {

// The system's text for an error code (GetLastError() by default).
std::wstring SystemErrorMessage(DWORD code = GetLastError());

}  // namespace forms
