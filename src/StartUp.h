#pragma once
// The program's start: the application object, the main window, the loop.

// Prepares the application and builds the main window (everything the
// program does before its message loop).
void StartUp();

// StartUp, then the message loop until the main window closes, then the
// application's end: when this returns, by value or by exception, every
// window is gone and COM is uninitialised. Returns the process exit code:
// the code of the quit message that ended the loop.
int RunTabdock();
