// Ctrl+Backspace in a one-line field: the word before the caret goes, or
// the selection when there is one, as one step that Ctrl+Z undoes. The
// system's field has no such key: on Windows it types U+007F instead, which
// then shows as a box and stays in the text.

#include "Edit.h"

namespace forms {
namespace {

// What Ctrl+Backspace types: a control character, never part of any text
// a user means.
constexpr WPARAM kDeleteCharacter = 0x7F;

}  // namespace

bool TEdit::WmWordDelete(const Message& message) {
  // Whatever sends it, the character goes no further: the text a program
  // sets (SetText) is all that keeps one.
  if (message.msg == WM_CHAR) return message.wParam == kDeleteCharacter;
  if (message.msg != WM_KEYDOWN || message.wParam != VK_BACK) return false;
  const KeyPress key = KeyPressOf(VK_BACK);
  if (!key.ctrl || key.alt) return false;
  DeleteWordBeforeCaret();
  return true;
}

void TEdit::DeleteWordBeforeCaret() {
  const HWND field = Handle();
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  if (start == end) {
    if (end == 0) return;
    // The field takes the caret back a word, as Ctrl+Left does: Ctrl is
    // down, with the key being handled. So both keys find the start of a
    // word alike, in any script, as the system's field finds it.
    Message left{WM_KEYDOWN, VK_LEFT, 1};
    DefaultHandler(left);
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    if (start >= end) return;
    SendMessageW(field, EM_SETSEL, start, end);
  }
  SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
}

}  // namespace forms
