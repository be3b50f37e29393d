#pragma once
// The keys of a tab row and the commands they stand for (RowCommands.h), in
// one table: those that work anywhere in the row's window, a field on a page
// included (Ctrl+Tab, Ctrl+F4, Ctrl+1 ...), and those that work while the
// row has the focus (the arrows, Home, End, Shift+F10, the Menu key).

#include <string>

#include "RowCommands.h"
#include "forms/WinControl.h"

namespace tabs {

enum class KeyScope {
  Window,  // wherever the focus is in the row's window
  Row,     // while the row has the focus
};

// Runs the command a key stands for, on the page it means; true when it ran
// (the key is the row's, and goes no further). `released` for a key that
// comes up: the Menu key acts then, as the system's controls do.
bool PressRowKey(TTabStrip& row, const forms::KeyPress& key, KeyScope scope, bool released = false);

// Whether a key, whatever the modifiers held, may be one of the row's.
bool IsRowKey(UINT key, KeyScope scope, bool released) noexcept;

// The key that does a command, as users read it ("Ctrl+F4"); empty for a
// command that has none.
std::wstring CommandKeys(RowCommand command);
// The tip the mouse shows for a command: its name, then its key.
std::wstring CommandTip(RowCommand command, const TRzTabSheet* page);

}  // namespace tabs
