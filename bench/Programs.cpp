/*
 * Runs other executables and judges them from outside. Timing starts a program, polls for its main
 * window, then closes it and insists on a clean exit before handing back the time. The other path
 * runs a program to its end while collecting its standard output through a pipe, and the cycle
 * runs parse their report from that text. Failures go to Abort, which the code relies on not to
 * return.
 */
#include "Programs.h"

#include <windows.h>

#include <cwchar>
#include <string>

#include "Operations.h"
#include "ServerRequests.h"
#include "Timing.h"

namespace bench {
namespace {

HWND VisibleMainWindowOf(DWORD processId) {
  struct Search {
    DWORD pid;
    HWND found;
  } search{processId, nullptr};
  // The search struct travels through the LPARAM to the captureless callback. Returning FALSE ends
  // the enumeration at the first match, and `found` stays null when there is none.
  EnumWindows(
      [](HWND window, LPARAM data) {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        wchar_t text[32] = {};
        GetWindowTextW(window, text, 32);
        if (pid == s->pid && IsWindowVisible(window) && std::wcscmp(text, L"Form_main") == 0) s->found = window;
        return s->found ? FALSE : TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void CloseProcess(PROCESS_INFORMATION& process) {
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace

double TimeStart(const std::wstring& exe, const char* countAs) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Quoted so that a path with spaces remains one argument, and held in a mutable string because
  // CreateProcessW may write to its command line.
  std::wstring command = L"\"" + exe + L"\"";
  const double start = Now();
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, countAs ? CREATE_SUSPENDED : 0, nullptr,
                      nullptr, &startup, &process)) {
    Abort("cannot start %ls (error %lu)", exe.c_str(), GetLastError());
  }
  // The program was created suspended, so counting begins before its main thread has run anything;
  // resumed earlier, its first requests could be missed.
  if (countAs) {
    BeginCount(countAs, process.dwThreadId);
    ResumeThread(process.hThread);
  }
  WaitForInputIdle(process.hProcess, 30000);
  // Idle is not enough on its own: wait until the main window is visible.
  HWND main = nullptr;
  while (!main && Now() - start < 30000) {
    main = VisibleMainWindowOf(process.dwProcessId);
    // The one-millisecond wait paces the polling and also notices a program that has ended without
    // showing its window.
    if (!main && WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
  }
  WaitForInputIdle(process.hProcess, 30000);
  // Taken before counting stops and the window is closed, so neither adds to the figure.
  const double elapsed = Now() - start;
  if (countAs) EndCount();
  if (!main) {
    TerminateProcess(process.hProcess, 1);
    CloseProcess(process);
    Abort("%ls showed no main window", exe.c_str());
  }
  // Posted rather than sent, so a program that hangs while closing is caught by the time limit
  // below.
  PostMessageW(main, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 15000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    CloseProcess(process);
    Abort("%ls did not close", exe.c_str());
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseProcess(process);
  if (code != 0) Abort("%ls ended with code %lu", exe.c_str(), code);
  return elapsed;
}

std::string OutputOf(const std::wstring& exe, const std::wstring& arguments, unsigned long& code) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) Abort("cannot make a pipe");
  // Only the write end may pass to the child; the read end stays with this process.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + exe + L"\" " + arguments;
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    Abort("cannot start %ls (error %lu)", exe.c_str(), GetLastError());
  }
  // This copy must go before reading: while it stays open, the pipe never reports its end and the
  // loop below would not finish.
  CloseHandle(writeEnd);
  std::string output;
  char buffer[256];
  DWORD read = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0) output.append(buffer, read);
  CloseHandle(readEnd);
  // Waiting comes after reading, since a child that fills the pipe would block for ever if nobody
  // emptied it.
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseProcess(process);
  code = exitCode;
  return output;
}

CycleRun CyclesOf(const std::wstring& exe, int cycles) {
  unsigned long code = 0;
  const std::string output = OutputOf(exe, L"--cycles " + std::to_wstring(cycles), code);
  CycleRun run;
  if (code != 0 || !ReadCycleRun(output, run)) {
    Abort("%ls --cycles %d ended with code %lu and said: %s", exe.c_str(), cycles, code, output.c_str());
  }
  return run;
}

}  // namespace bench
