// The uia commands: what a UI Automation client in another process reads of
// a window (its element tree, every element) and hears from it (the
// automation events it raises), as Narrator or an automation tool would.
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

#include <cstdint>
#include <functional>
#include <string>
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
constexpr int kIsSelected = 30079;

// Event ids (uiautomationclient.h).
constexpr int kInvoked = 20009;
constexpr int kElementSelected = 20012;

// Writes a property's value as JSON: a number, a flag, a text, an array of
// numbers (a rectangle, a runtime id), or null for anything else.
void WriteValue(Json& json, const VARIANT& value) {
  switch (value.vt) {
    case VT_I4: json.Value(static_cast<long>(value.lVal)); return;
    case VT_BOOL: json.Value(value.boolVal != VARIANT_FALSE); return;
    case VT_BSTR: json.Value(std::wstring_view(value.bstrVal, SysStringLen(value.bstrVal))); return;
    case VT_ARRAY | VT_R8:
    case VT_ARRAY | VT_I4: {
      SAFEARRAY* array = value.parray;
      json.BeginArray();
      LONG low = 0;
      LONG high = -1;
      if (array && SafeArrayGetDim(array) == 1) {
        SafeArrayGetLBound(array, 1, &low);
        SafeArrayGetUBound(array, 1, &high);
      }
      for (LONG i = low; i <= high; ++i) {
        if (value.vt == (VT_ARRAY | VT_R8)) {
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
      return;
    }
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
  const HWND window = WindowArgument(argument);
  if (!window || !IsWindow(window)) return ErrorLine("uia-watch: no window '" + argument + "'");
  return Automation::Get().Run([window](uia::IUIAutomation& automation) {
    Ref<uia::IUIAutomationElement> element;
    HRESULT result = automation.ElementFromHandle(window, element.Out());
    if (FAILED(result) || !element) return ErrorLine("uia-watch: ElementFromHandle failed, " + HresultText(result));
    Heard().Clear();
    // ElementSelected and Invoked, the events a selection and a button
    // press raise: every client hears these, so one refused is a failure.
    for (const int event : {kElementSelected, kInvoked}) {
      const Ref<AutomationEvents> handler(new AutomationEvents);
      result =
          automation.AddAutomationEventHandler(event, element.Get(), uia::TreeScope_Subtree, nullptr, handler.Get());
      if (FAILED(result)) return ErrorLine("uia-watch: AddAutomationEventHandler failed, " + HresultText(result));
    }
    return std::string(R"({"watching":true})");
  });
}

std::string UiaEventsCommand() { return Heard().Take("uia-events", MessageTimeout()); }

}  // namespace wininspect
