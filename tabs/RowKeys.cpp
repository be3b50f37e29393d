#include "RowKeys.h"

#include <algorithm>
#include <iterator>

#include "PageControl.h"
#include "TabSheet.h"
#include "TabStrip.h"

namespace tabs {

using namespace forms;

namespace {

// Which page a key means, from the active one.
enum class KeyTarget {
  None,            // the command takes no page
  Active,          // the active page
  Next,            // the page after the active one, if any
  Previous,        // the page before it, if any
  NextAround,      // the page after it, the first after the last
  PreviousAround,  // the page before it, the last before the first
  First,
  Last,
  Numbered,  // the page the key's number counts to, from 1
};

struct RowKey {
  UINT first;  // a key, or the first of a run of keys (1 to 8: the first to the eighth page)
  UINT last;
  bool ctrl;
  bool shift;
  KeyScope scope;
  bool onRelease;  // it acts as it comes up
  RowCommand command;
  KeyTarget target;
  bool shown;  // the key named wherever the command shows its key
};

constexpr RowKey Key(UINT key, bool ctrl, bool shift, KeyScope scope, RowCommand command, KeyTarget target,
                     bool shown = false) {
  return {key, key, ctrl, shift, scope, false, command, target, shown};
}

constexpr RowKey Numbers(UINT first, UINT last, KeyTarget target) {
  return {first, last, true, false, KeyScope::Window, false, RowCommand::ActivatePage, target, false};
}

constexpr bool kCtrl = true;
constexpr bool kShift = true;
constexpr KeyScope kWindow = KeyScope::Window;
constexpr KeyScope kRow = KeyScope::Row;

// Every key of the row. Ctrl+Shift+A is a combination Windows leaves to
// programs; Alt is never part of one (with Ctrl it is AltGr on many keyboards).
constexpr RowKey kRowKeys[] = {
    Key(VK_TAB, kCtrl, false, kWindow, RowCommand::ActivatePage, KeyTarget::NextAround, true),
    Key(VK_TAB, kCtrl, kShift, kWindow, RowCommand::ActivatePage, KeyTarget::PreviousAround),
    Key(VK_NEXT, kCtrl, false, kWindow, RowCommand::ActivatePage, KeyTarget::NextAround),
    Key(VK_PRIOR, kCtrl, false, kWindow, RowCommand::ActivatePage, KeyTarget::PreviousAround),
    Numbers('1', '8', KeyTarget::Numbered),
    Numbers('9', '9', KeyTarget::Last),
    Numbers(VK_NUMPAD1, VK_NUMPAD8, KeyTarget::Numbered),
    Numbers(VK_NUMPAD9, VK_NUMPAD9, KeyTarget::Last),
    Key(VK_F4, kCtrl, false, kWindow, RowCommand::CloseActivePage, KeyTarget::Active, true),
    Key('W', kCtrl, false, kWindow, RowCommand::CloseActivePage, KeyTarget::Active),
    Key('A', kCtrl, kShift, kWindow, RowCommand::ShowPageList, KeyTarget::None, true),
    // The arrows move between the tabs without leaving the row.
    Key(VK_LEFT, false, false, kRow, RowCommand::FocusTab, KeyTarget::Previous),
    Key(VK_RIGHT, false, false, kRow, RowCommand::FocusTab, KeyTarget::Next),
    Key(VK_HOME, false, false, kRow, RowCommand::FocusTab, KeyTarget::First),
    Key(VK_END, false, false, kRow, RowCommand::FocusTab, KeyTarget::Last),
    Key(VK_F10, false, kShift, kRow, RowCommand::ShowTabMenu, KeyTarget::Active, true),
    {VK_APPS, VK_APPS, false, false, kRow, true, RowCommand::ShowTabMenu, KeyTarget::Active, false},
};

// Whether a binding is for this key, in this scope, going down or coming
// up; the modifiers aside.
bool Covers(const RowKey& binding, UINT key, KeyScope scope, bool released) noexcept {
  return binding.scope == scope && binding.onRelease == released && key >= binding.first && key <= binding.last;
}

const RowKey* FindKey(const KeyPress& key, KeyScope scope, bool released) noexcept {
  if (key.alt) return nullptr;
  for (const RowKey& k : kRowKeys) {
    if (Covers(k, key.key, scope, released) && k.ctrl == key.ctrl && k.shift == key.shift) return &k;
  }
  return nullptr;
}

// The page a key means, or null when it means none (a number beyond the
// pages, the arrow past the last tab).
TRzTabSheet* TargetOf(const TRzPageControl& control, const RowKey& binding, UINT key) {
  const int count = control.PageCount();
  const int active = control.ActivePageIndex();
  int index = -1;
  switch (binding.target) {
    case KeyTarget::None: return nullptr;
    case KeyTarget::Active: return control.ActivePage();
    case KeyTarget::Next: index = active + 1 < count ? active + 1 : -1; break;
    case KeyTarget::Previous: index = active > 0 ? active - 1 : -1; break;
    case KeyTarget::NextAround: index = count == 0 ? -1 : active < 0 ? 0 : (active + 1) % count; break;
    case KeyTarget::PreviousAround: index = count == 0 ? -1 : active < 0 ? 0 : (active + count - 1) % count; break;
    case KeyTarget::First: index = count > 0 ? 0 : -1; break;
    case KeyTarget::Last: index = count - 1; break;
    case KeyTarget::Numbered: index = static_cast<int>(key - binding.first); break;
  }
  return index >= 0 && index < count ? control.Pages(index) : nullptr;
}

std::wstring KeyName(UINT key) {
  switch (key) {
    case VK_TAB: return L"Tab";
    case VK_NEXT: return L"PgDn";
    case VK_PRIOR: return L"PgUp";
    case VK_F4: return L"F4";
    case VK_F10: return L"F10";
    default: return std::wstring(1, static_cast<wchar_t>(key));
  }
}

}  // namespace

bool IsRowKey(UINT key, KeyScope scope, bool released) noexcept {
  return std::any_of(std::begin(kRowKeys), std::end(kRowKeys),
                     [&](const RowKey& k) { return Covers(k, key, scope, released); });
}

bool PressRowKey(TTabStrip& row, const KeyPress& key, KeyScope scope, bool released) {
  const RowKey* binding = FindKey(key, scope, released);
  if (!binding) return false;
  TRzTabSheet* page = TargetOf(row.Control(), *binding, key.key);
  if (InfoOf(binding->command).takesPage && !page) return false;
  // The arrows at either end of the row, and a page that is active already:
  // the key is the row's all the same, and nothing changes.
  if (binding->command == RowCommand::FocusTab && page == row.Control().ActivePage()) return true;
  return RunCommand(row, binding->command, page);
}

std::wstring CommandKeys(RowCommand command) {
  for (const RowKey& k : kRowKeys) {
    if (k.command != command || !k.shown) continue;
    return std::wstring(k.ctrl ? L"Ctrl+" : L"") + (k.shift ? L"Shift+" : L"") + KeyName(k.first);
  }
  return {};
}

std::wstring CommandTip(RowCommand command, const TRzTabSheet* page) {
  const std::wstring keys = CommandKeys(command);
  const std::wstring name = CommandName(command, page);
  return keys.empty() ? name : name + L" (" + keys + L")";
}

}  // namespace tabs
