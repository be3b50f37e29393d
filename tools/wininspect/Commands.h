#pragma once
// The inspector's commands. Each takes the rest of its line, answers with one
// line of JSON, and reports a failure as an ErrorLine instead of throwing.

#include <windows.h>

#include <string>

namespace wininspect {

// windows [PID]: top-level windows in Z order, each with its child windows.
std::string WindowsCommand(const std::string& argument);
// focus: the foreground window and what its thread says of its focus.
std::string FocusCommand();
// send|post HWND MSG WPARAM LPARAM: a message to another process's window.
std::string MessageCommand(const std::string& verb, const std::string& argument);
// place HWND X Y WIDTH HEIGHT: moves and sizes a window, as a user dragging
// its frame does.
std::string PlaceCommand(const std::string& argument);
// syscolor INDEX RGB: sets one of the system's colours for every program, as
// the display settings do.
std::string SysColorCommand(const std::string& argument);
// acc HWND: the accessibility tree of a window's client object.
std::string AccCommand(const std::string& argument);
// uia HWND: the UI Automation tree of a window, as a client in another
// process reads it.
std::string UiaCommand(const std::string& argument);
// uia-watch HWND [KIND ...]: listens for the automation events of a window's
// elements, and for the other kinds named: the focus's moves, their
// properties' changes, their tree's changes.
std::string UiaWatchCommand(const std::string& argument);
// uia-events [QUIET]: the events heard since the last time asked.
std::string UiaEventsCommand(const std::string& argument);
// winevents-watch HWND [HWND ...]: listens for the WinEvents of these
// windows and the windows inside them, as a screen reader does.
std::string WinEventsWatchCommand(const std::string& argument);
// winevents [QUIET]: the WinEvents heard since the last time asked.
std::string WinEventsCommand(const std::string& argument);
// cursor: the pointer, its position and its shape.
std::string CursorCommand();
// wine: the version of Wine this runs on, or null on Windows.
std::string WineCommand();
// pid NAME: the processes whose executable is NAME, with or without ".exe".
std::string PidCommand(const std::string& argument);

// How long a window may take to answer a message, in milliseconds: `base`,
// times TABDOCK_TIMEOUT_SCALE where the programs under test run slower (as
// they do under full-system emulation).
UINT MessageTimeout(UINT base = 1000);

}  // namespace wininspect
