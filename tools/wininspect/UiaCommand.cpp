// The uia commands: what a UI Automation client in another process reads of
// a window (its element tree, every element) and hears from it (the
// automation events it raises, its properties' and its tree's changes, and
// the focus moving anywhere), as Narrator or an automation tool would.
//
// UI Automation calls a client's event handlers on threads of its own, so
// the client lives in the process's multithreaded apartment: one thread of
// the inspector's (CommandThread), started with the first uia command, makes
// the automation object and runs every uia command; the handlers write what
// they hear into a log (EventLog) that uia-events empties. The walk of a
// tree is bounded in depth and in the number of elements, as the acc
// command's is.

#include <windows.h>

#include <objbase.h>
#include <oleauto.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ComValues.h"
#include "CommandThread.h"
#include "Commands.h"
#include "EventLog.h"
#include "Json.h"
#include "Text.h"
#include "UiaClient.h"

namespace wininspect {
namespace {

constexpr int kMaxDepth = 12;
constexpr int kMaxElements = 3000;

// Property ids the answers report (uiautomationclient.h).
constexpr int kRuntimeId = 30000;
constexpr int kBoundingRectangle = 30001;
constexpr int kControlType = 30003;
constexpr int kLocalizedControlType = 30004;
constexpr int kName = 30005;
constexpr int kHasKeyboardFocus = 30008;
constexpr int kIsKeyboardFocusable = 30009;
constexpr int kIsEnabled = 30010;
constexpr int kAutomationId = 30011;
constexpr int kClassName = 30012;
constexpr int kHelpText = 30013;
constexpr int kIsOffscreen = 30022;
constexpr int kExpandCollapseState = 30070;
constexpr int kIsSelected = 30079;

// Event ids (uiautomationclient.h).
constexpr int kInvoked = 20009;
constexpr int kElementSelected = 20012;

// Writes a one-dimensional array of numbers (a rectangle, a runtime id) as
// JSON, its elements being of type `type` (VT_I4 or VT_R8).
void WriteArray(Json& json, SAFEARRAY* array, VARTYPE type) {
  json.BeginArray();
  LONG low = 0;
  LONG high = -1;
  if (array && SafeArrayGetDim(array) == 1) {
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
  }
  for (LONG i = low; i <= high; ++i) {
    if (type == VT_R8) {
      double number = 0;
      SafeArrayGetElement(array, &i, &number);
      json.Value(static_cast<long long>(number));
    } else {
      LONG number = 0;
      SafeArrayGetElement(array, &i, &number);
      json.Value(static_cast<long>(number));
    }
  }
  json.EndArray();
}

// Writes a property's value as JSON: a number, a flag, a text, an array of
// numbers, or null for anything else.
void WriteValue(Json& json, const VARIANT& value) {
  switch (value.vt) {
    case VT_I4: json.Value(static_cast<long>(value.lVal)); return;
    case VT_BOOL: json.Value(value.boolVal != VARIANT_FALSE); return;
    case VT_BSTR: json.Value(std::wstring_view(value.bstrVal, SysStringLen(value.bstrVal))); return;
    case VT_ARRAY | VT_R8: WriteArray(json, value.parray, VT_R8); return;
    case VT_ARRAY | VT_I4: WriteArray(json, value.parray, VT_I4); return;
    default: json.Null();
  }
}

void WriteProperty(Json& json, std::string_view key, uia::IUIAutomationElement* element, int property) {
  Variant value;
  json.Key(key);
  if (SUCCEEDED(element->GetCurrentPropertyValueEx(property, FALSE, value.Out()))) {
    WriteValue(json, value.Get());
  } else {
    json.Null();
  }
}

void WriteElement(Json& json, uia::IUIAutomationTreeWalker* walker, uia::IUIAutomationElement* element, int depth,
                  int& budget) {
  --budget;
  json.BeginObject();
  WriteProperty(json, "control_type", element, kControlType);
  WriteProperty(json, "localized_type", element, kLocalizedControlType);
  WriteProperty(json, "name", element, kName);
  WriteProperty(json, "automation_id", element, kAutomationId);
  WriteProperty(json, "class", element, kClassName);
  WriteProperty(json, "help", element, kHelpText);
  WriteProperty(json, "enabled", element, kIsEnabled);
  WriteProperty(json, "offscreen", element, kIsOffscreen);
  WriteProperty(json, "focusable", element, kIsKeyboardFocusable);
  WriteProperty(json, "has_focus", element, kHasKeyboardFocus);
  WriteProperty(json, "selected", element, kIsSelected);
  WriteProperty(json, "rect", element, kBoundingRectangle);
  WriteProperty(json, "runtime_id", element, kRuntimeId);
  json.Key("children").BeginArray();
  if (depth < kMaxDepth) {
    Ref<uia::IUIAutomationElement> child;
    walker->GetFirstChildElement(element, child.Out());
    while (child && budget > 0) {
      WriteElement(json, walker, child.Get(), depth + 1, budget);
      Ref<uia::IUIAutomationElement> next;
      walker->GetNextSiblingElement(child.Get(), next.Out());
      std::swap(*child.Out(), *next.Out());
    }
  }
  json.EndArray();
  json.EndObject();
}

// What the handlers heard, until uia-events takes it.
EventLog& Heard() {
  static auto* heard = new EventLog;  // lives as long as the process: handlers may still call
  return *heard;
}

// Notes an event: what `kind` writes of it, then who sent it. Throws nothing.
void Hear(uia::IUIAutomationElement* sender, const std::function<void(Json&)>& kind) noexcept {
  Heard().Add([&](Json& json) {
    kind(json);
    if (sender) {
      WriteProperty(json, "name", sender, kName);
      WriteProperty(json, "automation_id", sender, kAutomationId);
      WriteProperty(json, "control_type", sender, kControlType);
    }
  });
}

// Destroyed by Release, never through an interface pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The counted object each handler is; `Derived` adds the handler's method.
template <class Derived, class Interface>
class Handler : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == __uuidof(IUnknown) || riid == __uuidof(Interface)) {
      *object = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete static_cast<Derived*>(this);
    return static_cast<ULONG>(left);
  }

 private:
  LONG references_ = 1;
};

class AutomationEvents final : public Handler<AutomationEvents, uia::IUIAutomationEventHandler> {
 public:
  HRESULT STDMETHODCALLTYPE HandleAutomationEvent(uia::IUIAutomationElement* sender, int eventId) override {
    Hear(sender, [&](Json& json) { json.Field("event", eventId); });
    return S_OK;
  }
};

class FocusEvents final : public Handler<FocusEvents, uia::IUIAutomationFocusChangedEventHandler> {
 public:
  HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(uia::IUIAutomationElement* sender) override {
    Hear(sender, [&](Json& json) { json.Field("event", "focus"); });
    return S_OK;
  }
};

class PropertyEvents final : public Handler<PropertyEvents, uia::IUIAutomationPropertyChangedEventHandler> {
 public:
  HRESULT STDMETHODCALLTYPE HandlePropertyChangedEvent(uia::IUIAutomationElement* sender, int propertyId,
                                                       VARIANT newValue) override {
    Hear(sender, [&](Json& json) {
      json.Field("event", "property").Field("property", propertyId).Key("value");
      WriteValue(json, newValue);
    });
    return S_OK;
  }
};

class StructureEvents final : public Handler<StructureEvents, uia::IUIAutomationStructureChangedEventHandler> {
 public:
  HRESULT STDMETHODCALLTYPE HandleStructureChangedEvent(uia::IUIAutomationElement* sender, int changeType,
                                                        SAFEARRAY* runtimeId) override {
    Hear(sender, [&](Json& json) {
      json.Field("event", "structure").Field("structure", changeType).Key("runtime_id");
      if (runtimeId) {
        WriteArray(json, runtimeId, VT_I4);
      } else {
        json.Null();
      }
    });
    return S_OK;
  }
};

#pragma GCC diagnostic pop

// The thread in the multithreaded apartment that runs the uia commands, and
// the automation object it makes with the first.
class Automation {
 public:
  static Automation& Get() {
    static auto* automation = new Automation;  // never ends: the process does
    return *automation;
  }

  // Runs `work` with the automation object, or answers why there is none.
  std::string Run(const std::function<std::string(uia::IUIAutomation&)>& work) {
    return thread_.Run([&] {
      if (!tried_) {
        tried_ = true;
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        made_ = CoCreateInstance(uia::kAutomationClass, nullptr, CLSCTX_INPROC_SERVER, __uuidof(uia::IUIAutomation),
                                 reinterpret_cast<void**>(automation_.Out()));
      }
      return automation_ ? work(*automation_.Get())
                         : ErrorLine("uia: no UI Automation client here, " + HresultText(made_));
    });
  }

 private:
  Automation() : thread_("uia") {}

  CommandThread thread_;
  bool tried_ = false;
  HRESULT made_ = E_FAIL;
  Ref<uia::IUIAutomation> automation_;
};

HWND WindowArgument(const std::string& argument) {
  const auto number = ParseNumber(argument);
  return number ? reinterpret_cast<HWND>(static_cast<uintptr_t>(*number)) : nullptr;
}

// The kinds of events uia-watch can listen for, each with what registers its
// handler for the events of `element`'s subtree. Every client takes the
// automation events' handlers, so a refusal of theirs fails the command; a
// client that refuses another kind is a client without those events, which
// the answer says, with why.
struct EventKind {
  const char* name;
  HRESULT (*add)(uia::IUIAutomation& automation, uia::IUIAutomationElement* element);
  bool required;
};

// ElementSelected and Invoked, the events a selection and a button press
// raise; the first failure, if any.
HRESULT AddAutomationHandlers(uia::IUIAutomation& automation, uia::IUIAutomationElement* element) {
  for (const int event : {kElementSelected, kInvoked}) {
    const Ref<AutomationEvents> handler(new AutomationEvents);
    const HRESULT result =
        automation.AddAutomationEventHandler(event, element, uia::TreeScope_Subtree, nullptr, handler.Get());
    if (FAILED(result)) return result;
  }
  return S_OK;
}

// The focus's moves are the desktop's: a client hears them wherever they go.
HRESULT AddFocusHandler(uia::IUIAutomation& automation, uia::IUIAutomationElement*) {
  const Ref<FocusEvents> handler(new FocusEvents);
  return automation.AddFocusChangedEventHandler(nullptr, handler.Get());
}

HRESULT AddPropertyHandler(uia::IUIAutomation& automation, uia::IUIAutomationElement* element) {
  int properties[] = {kIsSelected, kIsEnabled, kName, kExpandCollapseState};
  const Ref<PropertyEvents> handler(new PropertyEvents);
  return automation.AddPropertyChangedEventHandlerNativeArray(element, uia::TreeScope_Subtree, nullptr, handler.Get(),
                                                              properties, static_cast<int>(std::size(properties)));
}

HRESULT AddStructureHandler(uia::IUIAutomation& automation, uia::IUIAutomationElement* element) {
  const Ref<StructureEvents> handler(new StructureEvents);
  return automation.AddStructureChangedEventHandler(element, uia::TreeScope_Subtree, nullptr, handler.Get());
}

constexpr EventKind kEventKinds[] = {
    {"automation", &AddAutomationHandlers, true},
    {"focus", &AddFocusHandler, false},
    {"property", &AddPropertyHandler, false},
    {"structure", &AddStructureHandler, false},
};

}  // namespace

std::string UiaCommand(const std::string& argument) {
  const HWND window = WindowArgument(argument);
  if (!window || !IsWindow(window)) return ErrorLine("uia: no window '" + argument + "'");
  return Automation::Get().Run([window](uia::IUIAutomation& automation) {
    Ref<uia::IUIAutomationElement> element;
    HRESULT result = automation.ElementFromHandle(window, element.Out());
    if (FAILED(result) || !element) return ErrorLine("uia: ElementFromHandle failed, " + HresultText(result));
    // The raw view: every element, through a walker that takes them all.
    Ref<uia::IUIAutomationCondition> all;
    result = automation.CreateTrueCondition(all.Out());
    if (FAILED(result) || !all) return ErrorLine("uia: CreateTrueCondition failed, " + HresultText(result));
    Ref<uia::IUIAutomationTreeWalker> walker;
    result = automation.CreateTreeWalker(all.Get(), walker.Out());
    if (FAILED(result) || !walker) return ErrorLine("uia: CreateTreeWalker failed, " + HresultText(result));
    Json json;
    int budget = kMaxElements;
    json.BeginObject().Key("uia");
    WriteElement(json, walker.Get(), element.Get(), 0, budget);
    json.Field("truncated", budget <= 0).EndObject();
    return json.Text();
  });
}

std::string UiaWatchCommand(const std::string& argument) {
  const std::string usage =
      "uia-watch: expected HWND [automation|focus|property|structure ...], got '" + argument + "'";
  std::istringstream words(argument);
  std::string word;
  words >> word;
  const HWND window = WindowArgument(word);
  if (!window || !IsWindow(window)) return ErrorLine("uia-watch: no window '" + word + "'");
  // Which kinds, in the table's order; the automation events alone where
  // none is named, which is what the tests that compare the whole list of
  // heard events with the automation events they expect ask for.
  bool asked[std::size(kEventKinds)] = {};
  bool named = false;
  while (words >> word) {
    const auto kind = std::find_if(std::begin(kEventKinds), std::end(kEventKinds),
                                   [&](const EventKind& k) { return word == k.name; });
    if (kind == std::end(kEventKinds)) return ErrorLine(usage);
    asked[kind - std::begin(kEventKinds)] = true;
    named = true;
  }
  if (!named) asked[0] = true;
  return Automation::Get().Run([window, &asked](uia::IUIAutomation& automation) {
    Ref<uia::IUIAutomationElement> element;
    HRESULT result = automation.ElementFromHandle(window, element.Out());
    if (FAILED(result) || !element) return ErrorLine("uia-watch: ElementFromHandle failed, " + HresultText(result));
    // A new watch replaces the last: its handlers go, and what they heard.
    // Only this thread reads and writes `added`, which stays set from the
    // first handler tried: a failed watch may have added some.
    static bool added = false;
    if (added) {
      result = automation.RemoveAllEventHandlers();
      if (FAILED(result)) return ErrorLine("uia-watch: RemoveAllEventHandlers failed, " + HresultText(result));
    }
    Heard().Clear();
    added = true;
    std::vector<std::pair<const char*, HRESULT>> refused;
    Json json;
    json.BeginObject().Field("watching", true).Key("handlers").BeginArray();
    for (size_t i = 0; i < std::size(kEventKinds); ++i) {
      if (!asked[i]) continue;
      result = kEventKinds[i].add(automation, element.Get());
      if (FAILED(result) && kEventKinds[i].required) {
        return ErrorLine("uia-watch: the " + std::string(kEventKinds[i].name) + " handlers were refused, " +
                         HresultText(result));
      }
      if (FAILED(result)) {
        refused.emplace_back(kEventKinds[i].name, result);
      } else {
        json.Value(kEventKinds[i].name);
      }
    }
    json.EndArray().Key("refused").BeginObject();
    for (const auto& [kind, why] : refused) json.Field(kind, HresultText(why));
    json.EndObject().EndObject();
    return json.Text();
  });
}

std::string UiaEventsCommand(const std::string& argument) { return Heard().Take("uia-events", argument); }

}  // namespace wininspect
