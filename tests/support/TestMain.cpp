// The main function of every test executable: prepares the application
// object as the program does, and turns a crash into a quick, clear failure
// instead of a debugger waiting for input. A run registered with CTest names
// its screen density in TABDOCK_EXPECT_DPI and its user interface language
// in TABDOCK_EXPECT_LANGUAGE: a run at any other density or in any other
// language fails before its first test, and so does a run whose filter
// selects no test.

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "forms/Application.h"
#include "forms/Dpi.h"

namespace {

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  std::fprintf(stderr, "\n*** crash: exception 0x%08lx at %p\n",
               static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
               info->ExceptionRecord->ExceptionAddress);
  std::fflush(stderr);
  ExitProcess(3);
}

// The density this run is for, or 0 when nobody said (a run by hand).
int ExpectedDpi() {
  const char* value = std::getenv("TABDOCK_EXPECT_DPI");
  return value ? std::atoi(value) : 0;
}

// The user interface language this run is for, or 0 when nobody said.
LANGID ExpectedLanguage() {
  const char* value = std::getenv("TABDOCK_EXPECT_LANGUAGE");
  return value ? static_cast<LANGID>(std::strtoul(value, nullptr, 16)) : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  SetUnhandledExceptionFilter(ReportCrash);
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  forms::Application->Initialize();
  testing::InitGoogleTest(&argc, argv);
  if (const int expected = ExpectedDpi(); expected && forms::SystemDpi() != expected) {
    std::fprintf(stderr, "*** the screen runs at %d DPI, but this run is for %d DPI (check the Wine prefix)\n",
                 forms::SystemDpi(), expected);
    return 1;
  }
  if (const LANGID expected = ExpectedLanguage(); expected && GetUserDefaultUILanguage() != expected) {
    std::fprintf(stderr, "*** the user interface language is %04x, but this run is for %04x (check LC_ALL)\n",
                 GetUserDefaultUILanguage(), expected);
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  // As the program does: nothing is left for the destruction of statics.
  forms::Application->Shutdown();
  if (!GTEST_FLAG_GET(list_tests) && testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
    std::fprintf(stderr, "*** no test ran: the filter selects none\n");
    return 1;
  }
  return result;
}
