#pragma once
// The screen object: the application's live forms and its cursor.

#include <windows.h>

#include <vector>

#include "Types.h"

namespace forms {

class TForm;

class TScreen {
 public:
  // Every live form, in the order they were built: the main window, docked
  // forms and dialogs alike.
  int CustomFormCount() const noexcept { return static_cast<int>(forms_.size()); }
  TForm* CustomForms(int index) const;

  // The application-wide cursor. While it is not crDefault, every window of
  // the application shows it, whatever the window would show otherwise.
  TCursor Cursor() const noexcept { return cursor_; }
  void SetCursor(TCursor cursor);
  // The system cursor for Cursor(), or the arrow for crDefault.
  HCURSOR CursorHandle() const;

 private:
  friend class TForm;
  void AddForm(TForm* form);
  void RemoveForm(TForm* form) noexcept;

  std::vector<TForm*> forms_;
  TCursor cursor_ = crDefault;
};

extern TScreen* const Screen;

// The system cursor for a cursor value (crDefault gives the arrow).
HCURSOR CursorHandleOf(TCursor cursor);

}  // namespace forms
