// wininspect: looks at the windows of the desktop from outside, for the
// end-to-end tests.
//
// It reads one command per line from stdin and answers each with exactly one
// line of JSON (UTF-8) on stdout, so that a test can ask many questions of a
// single process (every Wine start costs about a second):
//
//   windows [PID]  {"windows": [...]}: top-level windows in Z order, topmost
//                  first, each with its tree of child windows
//   focus          {"foreground", "active", "focus", "capture", ...}: the
//                  foreground window and GetGUIThreadInfo of its thread
//   acc HWND       {"acc": {...}, "truncated": bool}: MSAA tree of the
//                  window's client object
//   uia HWND       {"uia": {...}, "truncated": bool}: the UI Automation tree
//                  of the window's element (raw view), with each element's
//                  control type, name, ids, state and rectangle
//   uia-watch HWND [KIND ...]
//                  {"watching": true, "handlers": [KIND, ...], "refused":
//                  {KIND: HRESULT, ...}}: from now on, hear these kinds of
//                  events of the window's elements, each where the client
//                  takes its handler: "automation" (ElementSelected and
//                  Invoked, the kind heard where none is named; a client
//                  that refuses these fails the command), "focus" (the focus
//                  moving, anywhere on the desktop), "property" (IsSelected,
//                  IsEnabled, Name and ExpandCollapseState changing) and
//                  "structure" (elements coming and going). Watching again
//                  replaces the last watch and forgets what it heard.
//   uia-events [QUIET]
//                  {"events": [...]}: the events heard since last asked, in
//                  order, each with its sender's "name", "automation_id" and
//                  "control_type", and "event": the event's id, or "focus",
//                  "property" with the "property" id and its new "value", or
//                  "structure" with the change ("structure": 0 a child
//                  added, 1 removed, 2 invalidated, 3 bulk added, 4 bulk
//                  removed, 5 reordered) and the child's "runtime_id"
//   winevents-watch HWND [HWND ...]
//                  {"watching": true}: from now on, hear the MSAA events
//                  (WinEvents) of these windows and of the windows inside
//                  them, out of context as a screen reader hears them; the
//                  windows must be one process's. Watching again replaces
//                  the windows and forgets what was heard.
//   winevents [QUIET]
//                  {"events": [{"event", "hwnd", "object", "child",
//                  "class"}, ...]}: the WinEvents heard since last asked, in
//                  order. "event" names the common ones ("focus",
//                  "selection", "create", "destroy", "reorder", "name",
//                  "state", "show", "hide", "location", ...) and gives the
//                  others' numbers; "class" is the window's class.
//   cursor         {"handle", "shape", "pos", ...}: GetCursorInfo. The shape
//                  compares handles with our own LoadCursor ones, which only
//                  works where system cursors are shared between processes
//                  (Windows, not Wine).
//   pid NAME       {"pids": [...]}: processes whose executable is NAME(.exe)
//   wine           {"wine": "10.0"}: the version of Wine, or null on Windows
//   send HWND MSG WPARAM LPARAM
//                  {"result": N, "thread_windows": [{"hwnd", "class"}]}:
//                  SendMessage with a time limit, N being what the window
//                  answered, and the windows its thread had the moment it
//                  answered
//   post HWND MSG WPARAM LPARAM
//                  {"posted": true}: PostMessage
//   place HWND X Y WIDTH HEIGHT
//                  {"placed": true}: SetWindowPos, as a user drags a frame
//   syscolor INDEX RGB
//                  {"previous": RGB}: SetSysColors for one colour, as the
//                  display settings set it for every program
//   quit           {"ok": true}, then exit (end of input exits too)
//
// The event commands first wait until QUIET milliseconds (100 by default,
// 10000 at most) pass without a new event, or that and a second in all, both
// scaled by TABDOCK_TIMEOUT_SCALE, so that what was raised just before the
// question is in the answer: Wine 10's UI Automation client delivers events
// a few hundred milliseconds after the program raised them, which a longer
// QUIET waits for. An event that found no memory to be noted makes the
// answer an error rather than go missing unsaid.
//
// Anything else, or a failure, is answered with {"error": "..."}. Window
// handles are plain numbers; HWND, MSG, WPARAM and LPARAM arguments and the
// PID may also be 0x-prefixed hex.
//
// Given a command on its command line ("wininspect windows 42") it answers
// that one and exits: 0 on an answer, 1 on an error line.
//
// Input and output are bytes moved with ReadFile/WriteFile: Wine's handling
// of wide text on consoles and pipes is not something to rely on.

#include <windows.h>

#include <objbase.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "Commands.h"
#include "Json.h"
#include "Text.h"

namespace wininspect {
namespace {

enum class Outcome { Answered, Failed, Quit };

Outcome RunCommand(const std::string& line, std::string& answer) {
  std::string command = Trim(line);
  std::string argument;
  if (const auto space = command.find_first_of(" \t"); space != std::string::npos) {
    argument = Trim(std::string_view(command).substr(space + 1));
    command.resize(space);
  }
  if (command == "quit" && argument.empty()) {
    answer = R"({"ok":true})";
    return Outcome::Quit;
  }
  if (command == "windows") {
    answer = WindowsCommand(argument);
  } else if (command == "focus" && argument.empty()) {
    answer = FocusCommand();
  } else if (command == "acc") {
    answer = AccCommand(argument);
  } else if (command == "uia") {
    answer = UiaCommand(argument);
  } else if (command == "uia-watch") {
    answer = UiaWatchCommand(argument);
  } else if (command == "uia-events") {
    answer = UiaEventsCommand(argument);
  } else if (command == "winevents-watch") {
    answer = WinEventsWatchCommand(argument);
  } else if (command == "winevents") {
    answer = WinEventsCommand(argument);
  } else if (command == "cursor" && argument.empty()) {
    answer = CursorCommand();
  } else if (command == "wine" && argument.empty()) {
    answer = WineCommand();
  } else if (command == "pid") {
    answer = PidCommand(argument);
  } else if (command == "send" || command == "post") {
    answer = MessageCommand(command, argument);
  } else if (command == "place") {
    answer = PlaceCommand(argument);
  } else if (command == "syscolor") {
    answer = SysColorCommand(argument);
  } else {
    answer = ErrorLine("unknown command '" + Trim(line) + "'");
  }
  return answer.rfind(R"({"error":)", 0) == 0 ? Outcome::Failed : Outcome::Answered;
}

bool WriteAll(HANDLE out, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 20));
    if (!WriteFile(out, data.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

bool AnswerLine(HANDLE out, std::string answer) {
  answer += '\n';
  const bool ok = WriteAll(out, answer);
  FlushFileBuffers(out);  // a no-op or an error on pipes and consoles, never harmful
  return ok;
}

// SetProcessDpiAwarenessContext arrived after the Windows version we build for.
void BecomeDpiAware() {
  using Function = BOOL(WINAPI*)(HANDLE);
  const auto function = reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
  if (!function || !function(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)))) SetProcessDPIAware();
}

// Answers the command given on the command line; the exit code says whether
// it was answered.
int AnswerOne(HANDLE out, int argc, wchar_t** argv) {
  std::wstring line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += L' ';
    line += argv[i];
  }
  std::string answer;
  const Outcome outcome = RunCommand(ToUtf8(line), answer);
  AnswerLine(out, answer);
  return outcome == Outcome::Failed ? 1 : 0;
}

// Answers the lines of the standard input until quit, the end of the input,
// or a reader that has gone away.
void AnswerLines(HANDLE in, HANDLE out) {
  std::string pending;
  char buffer[4096];
  bool running = true;
  while (running) {
    size_t lineEnd = 0;
    while (running && (lineEnd = pending.find('\n')) != std::string::npos) {
      const std::string line = pending.substr(0, lineEnd);
      pending.erase(0, lineEnd + 1);
      std::string answer;
      if (RunCommand(line, answer) == Outcome::Quit) running = false;
      if (!AnswerLine(out, answer)) running = false;  // nobody is listening any more
    }
    if (!running) break;
    DWORD got = 0;
    if (!ReadFile(in, buffer, sizeof buffer, &got, nullptr) || got == 0) {
      // End of input: a last line without a newline still counts.
      if (!Trim(pending).empty()) {
        std::string answer;
        RunCommand(pending, answer);
        AnswerLine(out, answer);
      }
      break;
    }
    pending.append(buffer, got);
  }
}

}  // namespace
}  // namespace wininspect

int wmain(int argc, wchar_t** argv) {
  // Physical pixels everywhere, whatever the density: they are what the
  // test clicks at and what a screenshot shows.
  wininspect::BecomeDpiAware();
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  SetConsoleOutputCP(CP_UTF8);  // only matters when stdout is a console

  int exitCode = 0;
  if (argc > 1) {
    exitCode = wininspect::AnswerOne(out, argc, argv);
  } else {
    wininspect::AnswerLines(GetStdHandle(STD_INPUT_HANDLE), out);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return exitCode;
}
