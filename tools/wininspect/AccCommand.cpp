// The acc command: the accessibility (MSAA) tree of a window, as a screen
// reader would walk it. The walk is bounded in depth and in the number of
// objects, so that a control that reports itself as its own child cannot
// keep the inspector, and the test waiting for it, busy for ever.

#include <windows.h>

#include <oleacc.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "ComValues.h"
#include "Commands.h"
#include "Json.h"
#include "Text.h"

namespace wininspect {
namespace {

// Not IID_IAccessible: the oleacc import library also exports that name, as
// a function thunk, and whichever library comes first on the link line wins.
const IID kIidAccessible = __uuidof(IAccessible);

constexpr int kMaxAccDepth = 24;
constexpr int kMaxAccNodes = 5000;

VARIANT ChildVariant(long id) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_I4;
  variant.lVal = id;
  return variant;
}

std::wstring RoleText(DWORD role) {
  wchar_t text[128] = {};
  const UINT length = GetRoleTextW(role, text, 128);
  return std::wstring(text, length);
}

std::wstring StateText(DWORD bit) {
  wchar_t text[128] = {};
  const UINT length = GetStateTextW(bit, text, 128);
  return std::wstring(text, length);
}

// A text property; null when the object has none or cannot say.
template <typename Getter>
void AccTextField(Json& json, std::string_view key, Getter get) {
  Bstr text;
  const HRESULT result = get(text.Out());
  if (result == S_OK && !text.Empty()) {
    json.Field(key, text.View());
  } else {
    json.NullField(key);
  }
}

// `window` is the window the object was asked of, for objects that cannot
// name their window themselves (custom ones often cannot).
void WriteAcc(Json& json, IAccessible* acc, long child, HWND window, int depth, int& budget);

HWND WindowOf(IAccessible* acc) {
  HWND window = nullptr;
  return SUCCEEDED(WindowFromAccessibleObject(acc, &window)) ? window : nullptr;
}

// A child object that stands for a child window is that window's frame
// object: its name, role and children live in the window's client object,
// and the frame objects of some MSAA implementations answer nothing at all.
// So the tree goes from client object to client object.
void WriteAccObject(Json& json, IDispatch* dispatch, HWND parentWindow, int depth, int& budget) {
  IAccessible* object = nullptr;
  if (FAILED(dispatch->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&object))) || !object) {
    json.BeginObject().Field("error", "child object is not IAccessible").EndObject();
    return;
  }
  HWND window = WindowOf(object);
  HWND asked = nullptr;
  if (window && window != parentWindow) {
    IAccessible* client = nullptr;
    if (SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                             reinterpret_cast<void**>(&client))) &&
        client) {
      object->Release();
      object = client;
      asked = window;
    }
  }
  WriteAcc(json, object, CHILDID_SELF, asked, depth, budget);
  object->Release();
}

void WriteAccChildren(Json& json, IAccessible* acc, HWND window, int depth, int& budget) {
  long count = 0;
  HRESULT result = acc->get_accChildCount(&count);
  if (FAILED(result)) {
    json.Field("children_error", "get_accChildCount " + HresultText(result));
    json.Key("children").BeginArray().EndArray();
    return;
  }
  json.Field("child_count", count);
  json.Key("children").BeginArray();
  if (count > 0 && depth < kMaxAccDepth) {
    std::vector<VARIANT> children(static_cast<size_t>(count));
    for (auto& child : children) VariantInit(&child);
    long got = 0;
    result = AccessibleChildren(acc, 0, count, children.data(), &got);
    if (FAILED(result)) {
      // Ask for every child id the long way: an object answers
      // get_accChild with itself, a simple element does not.
      got = count;
      for (long i = 0; i < count; ++i) {
        const VARIANT id = ChildVariant(i + 1);
        IDispatch* dispatch = nullptr;
        VARIANT& child = children[static_cast<size_t>(i)];
        if (acc->get_accChild(id, &dispatch) == S_OK && dispatch) {
          child.vt = VT_DISPATCH;
          child.pdispVal = dispatch;
        } else {
          child = id;
        }
      }
    }
    for (long i = 0; i < got && budget > 0; ++i) {
      const VARIANT& child = children[static_cast<size_t>(i)];
      if (child.vt == VT_DISPATCH && child.pdispVal) {
        WriteAccObject(json, child.pdispVal, window, depth + 1, budget);
      } else if (child.vt == VT_I4) {
        WriteAcc(json, acc, child.lVal, window, depth + 1, budget);
      } else {
        json.BeginObject().Field("error", "child of variant type " + std::to_string(child.vt)).EndObject();
      }
    }
    for (auto& child : children) VariantClear(&child);
  }
  json.EndArray();
}

void WriteRole(Json& json, IAccessible* acc, const VARIANT& self) {
  Variant role;
  const HRESULT result = acc->get_accRole(self, role.Out());
  if (result == S_OK && role.Get().vt == VT_I4) {
    const auto value = static_cast<DWORD>(role.Get().lVal);
    json.Field("role", static_cast<unsigned long>(value)).Field("role_text", RoleText(value));
  } else if (result == S_OK && role.Get().vt == VT_BSTR) {
    // A custom role has a name but no number.
    json.NullField("role").Field("role_text", std::wstring_view(role.Get().bstrVal, SysStringLen(role.Get().bstrVal)));
  } else {
    json.NullField("role").NullField("role_text");
  }
}

void WriteState(Json& json, IAccessible* acc, const VARIANT& self) {
  Variant state;
  const HRESULT result = acc->get_accState(self, state.Out());
  if (result == S_OK && state.Get().vt == VT_I4) {
    const auto bits = static_cast<DWORD>(state.Get().lVal);
    json.Field("state", static_cast<unsigned long>(bits));
    json.Key("states").BeginArray();
    for (int bit = 0; bit < 32; ++bit) {
      const DWORD flag = DWORD{1} << bit;
      if (bits & flag) json.Value(StateText(flag));
    }
    json.EndArray();
  } else {
    json.NullField("state").Key("states").BeginArray().EndArray();
  }
}

void WriteAcc(Json& json, IAccessible* acc, long child, HWND window, int depth, int& budget) {
  --budget;
  const VARIANT self = ChildVariant(child);
  json.BeginObject();
  json.Field("child_id", child);
  if (child == CHILDID_SELF) {
    if (HWND own = WindowOf(acc)) window = own;
    if (window) {
      json.Field("hwnd", window);
    } else {
      json.NullField("hwnd");
    }
  }
  AccTextField(json, "name", [&](BSTR* text) { return acc->get_accName(self, text); });
  AccTextField(json, "value", [&](BSTR* text) { return acc->get_accValue(self, text); });
  WriteRole(json, acc, self);
  WriteState(json, acc, self);
  long x = 0;
  long y = 0;
  long width = 0;
  long height = 0;
  if (acc->accLocation(&x, &y, &width, &height, self) == S_OK) {
    json.Key("location").BeginArray().Value(x).Value(y).Value(width).Value(height).EndArray();
  } else {
    json.NullField("location");
  }
  if (child == CHILDID_SELF) WriteAccChildren(json, acc, window, depth, budget);
  json.EndObject();
}

}  // namespace

std::string AccCommand(const std::string& argument) {
  const auto number = ParseNumber(argument);
  if (!number) return ErrorLine("acc: expected a window handle, got '" + argument + "'");
  HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(*number));
  if (!IsWindow(window)) return ErrorLine("acc: no window " + argument);
  IAccessible* acc = nullptr;
  const HRESULT result = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                                    reinterpret_cast<void**>(&acc));
  if (FAILED(result) || !acc) return ErrorLine("acc: AccessibleObjectFromWindow failed, " + HresultText(result));
  Json json;
  int budget = kMaxAccNodes;
  json.BeginObject().Key("acc");
  WriteAcc(json, acc, CHILDID_SELF, window, 0, budget);
  json.Field("truncated", budget <= 0);
  json.EndObject();
  acc->Release();
  return json.Text();
}

}  // namespace wininspect
