#pragma once
// What a layout may set on each class: a table from property name to setter,
// built from the class's own entries and its bases'. Setters read their value
// with the Read* helpers, which reject a value of the wrong kind or range
// with a message that the loader completes with the layout and line.

#include <any>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "Component.h"
#include "Exceptions.h"
#include "LayoutDocument.h"
#include "Text.h"
#include "Types.h"

namespace forms {

class TWinControl;

// A value that does not suit its property. The loader adds where it stands.
class ELayoutValueError : public Exception {
 public:
  using Exception::Exception;
};

// What setters may ask of the loader.
class LoadContext {
 public:
  virtual ~LoadContext() = default;

  // The form's handler that the value names, as an event of type Event.
  template <class Event>
  Event Handler(const LayoutValue& value) {
    return std::any_cast<Event>(BindHandler(value, typeid(Event)));
  }
  // Calls `apply` with the component the value names, once every component exists.
  virtual void Resolve(const LayoutValue& value, std::function<void(TComponent&)> apply) = 0;
  // Calls `step` once every component exists, in the order asked, with the
  // references resolved: for a value that depends on what comes later in the
  // layout. What it throws is an error of the property that asked.
  virtual void AfterLoad(std::function<void()> step) = 0;

 protected:
  virtual std::any BindHandler(const LayoutValue& value, const std::type_info& event) = 0;
};

// A setter is a plain function: a table holds dozens, and each is one small
// function of the executable rather than a std::function's two.
using PropertySetter = void (*)(TComponent&, const LayoutValue&, LoadContext&);

class PropertyTable {
 public:
  // Adds a setter for components of class C: a lambda that captures nothing
  // (it may take the load context as a third argument).
  template <class C, class Setter>
  void Add(const wchar_t* name, Setter) {
    static_assert(std::is_empty_v<Setter> && std::is_default_constructible_v<Setter>,
                  "a property setter captures nothing; a value it needs is a template argument");
    setters_.insert_or_assign(name, &Apply<C, Setter>);
  }

  const PropertySetter* Find(std::wstring_view name) const;

  // Every property of a class: its bases' and its own.
  static const PropertyTable& For(const ClassInfo& type);

 private:
  template <class C, class Setter>
  static void Apply(TComponent& component, const LayoutValue& value, LoadContext& context) {
    C& target = static_cast<C&>(component);
    if constexpr (std::is_invocable_v<Setter, C&, const LayoutValue&, LoadContext&>) {
      Setter{}(target, value, context);
    } else {
      Setter{}(target, value);
    }
  }

  std::map<std::wstring, PropertySetter, NameLess> setters_;
};

int ReadInt(const LayoutValue& value, int min, int max);
std::wstring ReadText(const LayoutValue& value);
bool ReadBool(const LayoutValue& value);
TColor ReadColor(const LayoutValue& value);
TFontStyles ReadFontStyles(const LayoutValue& value);
std::wstring ReadName(const LayoutValue& value);
// A figure a layout gives at 96 DPI (within min .. max), in the pixels of
// `control`'s density: every layout figure that is a length comes through here.
int ReadDesignFigure(const TWinControl& control, const LayoutValue& value, int min, int max);

template <class Enum>
Enum ReadEnum(const LayoutValue& value, std::initializer_list<std::pair<const wchar_t*, Enum>> names) {
  const std::wstring name = ReadName(value);
  for (const auto& [text, item] : names) {
    if (SameName(name, text)) return item;
  }
  std::wstring allowed;
  for (const auto& entry : names) allowed += (allowed.empty() ? L"" : L", ") + std::wstring(entry.first);
  throw ELayoutValueError(L"unknown value " + name + L" (expected one of " + allowed + L")");
}

}  // namespace forms
