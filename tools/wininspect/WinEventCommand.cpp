// The winevents commands: the MSAA events (WinEvents) a program raises about
// its windows, heard from another process as a screen reader hears them,
// through an out-of-context hook.
//
// Such a hook's events come to the thread that set it, as messages, while
// that thread handles its messages; the main thread blocks reading commands,
// so the hook lives on a thread of its own (CommandThread), which sets it,
// replaces it and hears its events, and writes them into a log that
// winevents empties.

#include <windows.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CommandThread.h"
#include "Commands.h"
#include "EventLog.h"
#include "Json.h"
#include "Owned.h"
#include "Text.h"

namespace wininspect {
namespace {

// The events with a name of their own in the answers; any other is told by
// its number.
const char* EventName(DWORD event) noexcept {
  struct Named {
    DWORD event;
    const char* name;
  };
  static constexpr Named kNames[] = {
      {EVENT_SYSTEM_SOUND, "sound"},
      {EVENT_SYSTEM_ALERT, "alert"},
      {EVENT_SYSTEM_FOREGROUND, "foreground"},
      {EVENT_SYSTEM_MENUSTART, "menu_start"},
      {EVENT_SYSTEM_MENUEND, "menu_end"},
      {EVENT_SYSTEM_MENUPOPUPSTART, "menu_popup_start"},
      {EVENT_SYSTEM_MENUPOPUPEND, "menu_popup_end"},
      {EVENT_SYSTEM_CAPTURESTART, "capture_start"},
      {EVENT_SYSTEM_CAPTUREEND, "capture_end"},
      {EVENT_SYSTEM_MOVESIZESTART, "move_size_start"},
      {EVENT_SYSTEM_MOVESIZEEND, "move_size_end"},
      {EVENT_SYSTEM_CONTEXTHELPSTART, "context_help_start"},
      {EVENT_SYSTEM_CONTEXTHELPEND, "context_help_end"},
      {EVENT_SYSTEM_DIALOGSTART, "dialog_start"},
      {EVENT_SYSTEM_DIALOGEND, "dialog_end"},
      {EVENT_SYSTEM_SCROLLINGSTART, "scrolling_start"},
      {EVENT_SYSTEM_SCROLLINGEND, "scrolling_end"},
      {EVENT_SYSTEM_MINIMIZESTART, "minimize_start"},
      {EVENT_SYSTEM_MINIMIZEEND, "minimize_end"},
      {EVENT_OBJECT_CREATE, "create"},
      {EVENT_OBJECT_DESTROY, "destroy"},
      {EVENT_OBJECT_SHOW, "show"},
      {EVENT_OBJECT_HIDE, "hide"},
      {EVENT_OBJECT_REORDER, "reorder"},
      {EVENT_OBJECT_FOCUS, "focus"},
      {EVENT_OBJECT_SELECTION, "selection"},
      {EVENT_OBJECT_SELECTIONADD, "selection_add"},
      {EVENT_OBJECT_SELECTIONREMOVE, "selection_remove"},
      {EVENT_OBJECT_SELECTIONWITHIN, "selection_within"},
      {EVENT_OBJECT_STATECHANGE, "state"},
      {EVENT_OBJECT_LOCATIONCHANGE, "location"},
      {EVENT_OBJECT_NAMECHANGE, "name"},
      {EVENT_OBJECT_DESCRIPTIONCHANGE, "description"},
      {EVENT_OBJECT_VALUECHANGE, "value"},
      {EVENT_OBJECT_PARENTCHANGE, "parent"},
      {EVENT_OBJECT_HELPCHANGE, "help"},
      {EVENT_OBJECT_DEFACTIONCHANGE, "default_action"},
      {EVENT_OBJECT_ACCELERATORCHANGE, "accelerator"},
  };
  for (const Named& named : kNames) {
    if (named.event == event) return named.name;
  }
  return nullptr;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  const int length = GetClassNameW(window, name, 256);
  return std::wstring(name, length > 0 ? static_cast<size_t>(length) : 0);
}

// The hook and what it listens for. Only the hook's thread touches the
// hook and the windows; the log is shared with the thread that takes it.
class Listener {
 public:
  static Listener& Get() {
    static auto* listener = new Listener;  // never ends: the process does
    return *listener;
  }

  EventLog& Log() { return log_; }
  bool Watching() const { return watching_; }

  std::string Watch(std::vector<HWND> windows, DWORD process) {
    return thread_.Run([&]() -> std::string {
      WinEventHook hook(
          SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &Listener::Heard, process, 0, WINEVENT_OUTOFCONTEXT));
      if (!hook) return ErrorLine("winevents-watch: SetWinEventHook failed, error " + std::to_string(GetLastError()));
      // The old hook goes, and what it heard with it.
      std::swap(hook_, hook);
      windows_ = std::move(windows);
      log_.Clear();
      watching_ = true;
      return std::string(R"({"watching":true})");
    });
  }

 private:
  Listener() : thread_("winevents-watch") {}

  bool Watched(HWND window) const noexcept {
    if (!window) return false;
    for (HWND watched : windows_) {
      if (window == watched || IsChild(watched, window)) return true;
    }
    return false;
  }

  // A Win32 callback: EventLog::Add throws nothing.
  static void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    Listener& self = Get();
    if (!self.Watched(window)) return;
    self.log_.Add([&](Json& json) {
      if (const char* name = EventName(event)) {
        json.Field("event", name);
      } else {
        json.Field("event", static_cast<unsigned long>(event));
      }
      json.Field("hwnd", window).Field("object", object).Field("child", child).Field("class", ClassOf(window));
    });
  }

  CommandThread thread_;
  WinEventHook hook_;
  std::vector<HWND> windows_;
  bool watching_ = false;
  EventLog log_;
};

}  // namespace

std::string WinEventsWatchCommand(const std::string& argument) {
  const std::string usage = "winevents-watch: expected HWND [HWND ...], got '" + argument + "'";
  std::istringstream words(argument);
  std::vector<HWND> windows;
  DWORD process = 0;
  for (std::string word; words >> word;) {
    const auto number = ParseNumber(word);
    if (!number) return ErrorLine(usage);
    const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(*number));
    DWORD owner = 0;
    if (!IsWindow(window) || !GetWindowThreadProcessId(window, &owner)) {
      return ErrorLine("winevents-watch: no window " + word);
    }
    // One hook hears one process.
    if (!windows.empty() && owner != process) {
      return ErrorLine("winevents-watch: window " + word + " belongs to another process than the first");
    }
    process = owner;
    windows.push_back(window);
  }
  if (windows.empty()) return ErrorLine(usage);
  return Listener::Get().Watch(std::move(windows), process);
}

std::string WinEventsCommand(const std::string& argument) {
  Listener& listener = Listener::Get();
  if (!listener.Watching()) return ErrorLine("winevents: nothing is watched (winevents-watch first)");
  return listener.Log().Take("winevents", argument);
}

}  // namespace wininspect
