#pragma once
// What a form class publishes to its layout: the fields that receive the
// components the layout builds, and the handlers that events bind to by
// name. A form class builds its table once, and keeps it for the life of
// the process (ProcessWide.h):
//
//   const PublishedTable& TForm_main::Published() const {
//     static ProcessWide<PublishedTable> table(Publish<TForm_main>()
//         .Field(L"Button1", &TForm_main::Button1)
//         .Handler(L"Button1Click", &TForm_main::Button1Click)
//         .Table());
//     return *table;
//   }

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "Component.h"
#include "ProcessWide.h"
#include "Text.h"

namespace forms {

class PublishedTable {
 public:
  struct Field {
    std::wstring name;
    const ClassInfo* type;
    // Stores a component (or null) in the form's field; the component must be of `type`.
    std::function<void(TComponent& form, TComponent* component)> assign;
    std::function<TComponent*(const TComponent& form)> read;
  };
  struct Handler {
    std::wstring name;
    std::type_index event;
    // The handler bound to a form, as a std::function of type `event`.
    std::function<std::any(TComponent& form)> bind;
  };

  const Field* FindField(std::wstring_view name) const {
    for (const Field& f : fields) {
      if (SameName(f.name, name)) return &f;
    }
    return nullptr;
  }
  const Handler* FindHandler(std::wstring_view name) const {
    for (const Handler& h : handlers) {
      if (SameName(h.name, name)) return &h;
    }
    return nullptr;
  }

  std::vector<Field> fields;
  std::vector<Handler> handlers;
};

template <class Form>
class Publish {
 public:
  template <class T>
  Publish& Field(const wchar_t* name, T* Form::*member) {
    table_.fields.push_back(
        {name, &T::StaticClass,
         [member](TComponent& form, TComponent* component) {
           static_cast<Form&>(form).*member = static_cast<T*>(component);
         },
         [member](const TComponent& form) -> TComponent* { return static_cast<const Form&>(form).*member; }});
    return *this;
  }

  template <class... Args>
  Publish& Handler(const wchar_t* name, void (Form::*method)(Args...)) {
    using Event = std::function<void(Args...)>;
    table_.handlers.push_back({name, std::type_index(typeid(Event)), [method](TComponent& form) -> std::any {
                                 Form* self = &static_cast<Form&>(form);
                                 return Event(
                                     [self, method](Args... args) { (self->*method)(std::forward<Args>(args)...); });
                               }});
    return *this;
  }

  PublishedTable Table() { return std::move(table_); }

 private:
  PublishedTable table_;
};

}  // namespace forms
