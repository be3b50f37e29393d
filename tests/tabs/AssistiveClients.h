#pragma once
// What the tab pack's tests use to ask the row what assistive technology
// asks: references to UI Automation's provider interfaces, the values of
// their properties, the elements of the row's tree as a client finds them,
// and MSAA's child ids.

#include <windows.h>

#include <oleauto.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "tabs/TabStrip.h"
#include "tabs/TabStripAutomation.h"

namespace tabs_test {

// A provider interface pointer that releases itself.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* pointer) : pointer_(pointer) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  Ref(Ref&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  Ref& operator=(Ref&& other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }
  ~Ref() {
    if (pointer_) pointer_->Release();
  }
  T* operator->() const { return pointer_; }
  T* Get() const { return pointer_; }
  T** Out() {
    if (pointer_) pointer_->Release();
    pointer_ = nullptr;
    return &pointer_;
  }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  T* pointer_ = nullptr;
};

template <class T, class From>
Ref<T> As(From* from) {
  Ref<T> to;
  if (from) from->QueryInterface(__uuidof(T), reinterpret_cast<void**>(to.Out()));
  return to;
}

// What a property is: nothing, a number, a flag or a text.
using Value = std::variant<std::monostate, long, bool, std::wstring>;
Value ValueOf(const VARIANT& v);
std::string Describe(const Value& value);
// A property of an element; the call failing fails the test.
Value Property(IRawElementProviderSimple* element, PROPERTYID property);

// Which element of the row a case is about.
struct Target {
  tabs::RowPart part;
  int tab = -1;
};

// The row's element, as a client's first question makes it.
IRawElementProviderSimple* RowElement(tabs::TTabStrip& strip);
// An element's children, as a client finds them: from the first child on.
std::vector<Ref<IRawElementProviderFragment>> Children(IRawElementProviderSimple* parent);
// The element a target names, found through the tree.
Ref<IRawElementProviderSimple> Element(tabs::TTabStrip& strip, Target target);
// A button's automation id.
const wchar_t* ButtonId(tabs::RowPart part);

// MSAA's id of a child (CHILDID_SELF for the row itself).
VARIANT ChildId(long id);

}  // namespace tabs_test
