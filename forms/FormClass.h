#pragma once
// A class reference for forms: names a form class, builds instances of it
// (which loads the class's layout), and answers the instance test.

#include <string_view>

#include "Exceptions.h"
#include "Form.h"

namespace forms {

class TFormClass {
 public:
  explicit TFormClass(const ClassInfo& type) : type_(&type) {
    if (!type.InheritsFrom(TForm::StaticClass) || !type.construct) {
      throw EInvalidOperation(std::wstring(type.name) + L" is not a form class");
    }
  }
  template <class T>
  static TFormClass Of() {
    return TFormClass(T::StaticClass);
  }

  std::wstring_view ClassName() const noexcept { return type_->name; }

  // A new instance owned by `owner`. If building it fails, the owner is left as it was.
  TForm& Create(TComponent& owner) const {
    Owned<TComponent> built = BuildComponent(*type_, &owner);
    auto& form = static_cast<TForm&>(*built);
    owner.InsertComponent(std::move(built));
    return form;
  }
  // A new instance without an owner; the caller holds it.
  Owned<TForm> CreateUnowned() const {
    Owned<TComponent> built = BuildComponent(*type_, nullptr);
    return Owned<TForm>(static_cast<TForm*>(built.release()));
  }

  // True for instances of this class and of classes derived from it.
  bool IsInstance(const TObject* object) const noexcept { return object && object->InheritsFrom(*type_); }

  bool operator==(const TFormClass& other) const noexcept { return type_ == other.type_; }

 private:
  const ClassInfo* type_;
};

}  // namespace forms
