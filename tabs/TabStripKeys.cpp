// The tab row's keys: those of its window, which the page control hands it
// (Ctrl+Tab, Ctrl+F4, Ctrl+1 ...), and its own while it has the focus (the
// arrows, Home and End, and the active tab's menu from Shift+F10 or the
// Menu key), each turned into its command by the key table (RowKeys.h).

#include "RowKeys.h"
#include "TabStrip.h"

namespace tabs {

using namespace forms;

bool TTabStrip::PressKey(const KeyPress& key, KeyScope scope, bool released) {
  return PressRowKey(*this, key, scope, released);
}

// Shift+F10 comes as a system key, and the Menu key acts as it comes up.
bool TTabStrip::WmKey(UINT key, bool released) {
  // Most keys that reach the row are none of its own (and every key comes
  // up): the modifiers are read only for a key that may be.
  if (!IsRowKey(key, KeyScope::Row, released)) return false;
  return PressKey(KeyPressOf(key), KeyScope::Row, released);
}

}  // namespace tabs
