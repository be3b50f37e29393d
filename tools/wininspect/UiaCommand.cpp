// The uia commands: what a UI Automation client in another process reads of
// a window (its element tree, every element) and hears from it (the
// automation events it raises), as Narrator or an automation tool would.
//
// UI Automation calls a client's event handlers on threads of its own, so
// the client lives in the process's multithreaded apartment: one thread of
// the inspector's, started with the first uia command, makes the automation
// object and runs every uia command; the handlers write what they hear into
// a list that uia-events empties. The walk of a tree is bounded in depth and
// in the number of elements, as the acc command's is.

#include <windows.h>

#include <objbase.h>
#include <oleauto.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ComValues.h"
#include "Commands.h"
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
SRWLOCK heardLock = SRWLOCK_INIT;
std::vector<std::string>& Heard() {
  static auto* heard = new std::vector<std::string>;  // lives as long as the process: handlers may still call
  return *heard;
}

// Destroyed by Release, never through an interface pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class EventHandler final : public uia::IUIAutomationEventHandler {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == __uuidof(IUnknown) || riid == __uuidof(uia::IUIAutomationEventHandler)) {
      *object = static_cast<uia::IUIAutomationEventHandler*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  HRESULT STDMETHODCALLTYPE HandleAutomationEvent(uia::IUIAutomationElement* sender, int eventId) override {
    // A COM method: nothing may be thrown into the caller.
    try {
      Json json;
      json.BeginObject().Field("event", eventId);
      if (sender) {
        WriteProperty(json, "name", sender, kName);
        WriteProperty(json, "automation_id", sender, kAutomationId);
        WriteProperty(json, "control_type", sender, kControlType);
      }
      json.EndObject();
      AcquireSRWLockExclusive(&heardLock);
      Heard().push_back(json.Text());
      ReleaseSRWLockExclusive(&heardLock);
    } catch (...) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }

 private:
  ~EventHandler() = default;
  LONG references_ = 1;
};
#pragma GCC diagnostic pop

// The thread in the multithreaded apartment that runs the uia commands.
class AutomationThread {
 public:
  static AutomationThread& Get() {
    static auto* thread = new AutomationThread;  // never ends: the process does
    return *thread;
  }

  // Runs `work` with the automation object, or answers why there is none.
  std::string Run(std::function<std::string(uia::IUIAutomation&)> work) {
    if (!thread_) return ErrorLine("uia: cannot start the automation thread");
    work_ = std::move(work);
    SetEvent(request_);
    WaitForSingleObject(done_, INFINITE);
    return std::move(answer_);
  }

 private:
  AutomationThread()
      : request_(CreateEventW(nullptr, FALSE, FALSE, nullptr)), done_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    thread_ = CreateThread(nullptr, 0, &AutomationThread::Main, this, 0, nullptr);
  }

  static DWORD WINAPI Main(void* context) {
    auto& self = *static_cast<AutomationThread*>(context);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const HRESULT made = CoCreateInstance(uia::kAutomationClass, nullptr, CLSCTX_INPROC_SERVER,
                                          __uuidof(uia::IUIAutomation), reinterpret_cast<void**>(&self.automation_));
    while (WaitForSingleObject(self.request_, INFINITE) == WAIT_OBJECT_0) {
      try {
        self.answer_ = self.automation_ ? self.work_(*self.automation_)
                                        : ErrorLine("uia: no UI Automation client here, " + HresultText(made));
      } catch (...) {
        self.answer_ = R"({"error":"uia: out of memory"})";
      }
      SetEvent(self.done_);
    }
    return 0;
  }

  HANDLE request_;
  HANDLE done_;
  HANDLE thread_ = nullptr;
  uia::IUIAutomation* automation_ = nullptr;
  std::function<std::string(uia::IUIAutomation&)> work_;
  std::string answer_;
};

HWND WindowArgument(const std::string& argument) {
  const auto number = ParseNumber(argument);
  return number ? reinterpret_cast<HWND>(static_cast<uintptr_t>(*number)) : nullptr;
}

}  // namespace

std::string UiaCommand(const std::string& argument) {
  const HWND window = WindowArgument(argument);
  if (!window || !IsWindow(window)) return ErrorLine("uia: no window '" + argument + "'");
  return AutomationThread::Get().Run([window](uia::IUIAutomation& automation) {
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
  return AutomationThread::Get().Run([window](uia::IUIAutomation& automation) {
    Ref<uia::IUIAutomationElement> element;
    HRESULT result = automation.ElementFromHandle(window, element.Out());
    if (FAILED(result) || !element) return ErrorLine("uia-watch: ElementFromHandle failed, " + HresultText(result));
    // ElementSelected and Invoked, the events a selection and a button press raise.
    for (const int event : {20012, 20009}) {
      auto* handler = new EventHandler;
      result = automation.AddAutomationEventHandler(event, element.Get(), uia::TreeScope_Subtree, nullptr, handler);
      handler->Release();
      if (FAILED(result)) return ErrorLine("uia-watch: AddAutomationEventHandler failed, " + HresultText(result));
    }
    return std::string(R"({"watching":true})");
  });
}

std::string UiaEventsCommand() {
  std::vector<std::string> heard;
  AcquireSRWLockExclusive(&heardLock);
  heard.swap(Heard());
  ReleaseSRWLockExclusive(&heardLock);
  std::string answer = R"({"events":[)";
  for (size_t i = 0; i < heard.size(); ++i) {
    if (i > 0) answer += ',';
    answer += heard[i];
  }
  return answer + "]}";
}

}  // namespace wininspect
