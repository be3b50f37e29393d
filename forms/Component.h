#pragma once
// Objects, class references and the owner tree.
//
// Every component has at most one owner, which holds it and destroys it. A
// component without an owner is held by an Owned<T> of whoever made it.
// Destruction always goes through ComponentDeleter, which first calls
// BeforeDestruction() while the object is still whole (so owned components
// are destroyed, handles released and lists updated through the full
// virtual interface) and only then runs the destructors.
//
// A handler may destroy anything, its own sender included: a button's
// OnClick may close the page its form lives in, a page control's OnClose may
// destroy the window the page control is part of. Code further up the stack
// (the sender's window procedure, the control that fired the event) is then
// still running on those objects. So a component destroyed while a message
// or an event is being handled (inside a HandlerScope) is torn down at once
// (its windows, its owned components, its place in every list: all that
// anyone can see or reach) but its memory is kept until the message loop
// comes round again, when no handler is running (FreeReleasedComponents).
// Nothing up the stack ever reads freed memory; what it finds is a control
// without a window, parent or children, whose events are cleared and whose
// calls return at once: it makes no window, joins no parent, takes no focus
// and fires nothing. The owner's published fields no longer point at it.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forms {

class TComponent;
class PropertyTable;

void FreeReleasedComponents() noexcept;

struct ComponentDeleter {
  void operator()(TComponent* component) const noexcept;
};
template <class T>
using Owned = std::unique_ptr<T, ComponentDeleter>;

// What the library knows of a class: its name, its base, how a layout builds
// one, and which layout properties it adds to its base's.
struct ClassInfo {
  const wchar_t* name;
  const ClassInfo* parent;
  TComponent* (*construct)(TComponent* owner);  // null where layouts cannot build the class
  void (*describe)(PropertyTable& table);       // null where the class adds no properties

  // True for this class and every class derived from it.
  bool InheritsFrom(const ClassInfo& other) const noexcept;

  template <class T>
  static TComponent* ConstructWith(TComponent* owner) {
    return new T(owner);
  }
};

// Declares what ties a class derived from TObject to its ClassInfo: the
// class's own StaticClass (defined beside the class, with its name, base,
// factory and properties) and the override of Class() that returns it. Every
// class that layouts or class references can tell apart says it once, at the
// top of its public section.
#define FORMS_CLASS_INFO                       \
  static const ::forms::ClassInfo StaticClass; \
  const ::forms::ClassInfo& Class() const noexcept override { return StaticClass; }

class TObject {
 public:
  static const ClassInfo StaticClass;

  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  virtual const ClassInfo& Class() const noexcept { return StaticClass; }
  std::wstring_view ClassName() const noexcept { return Class().name; }
  // The instance test: true when this object is of class `type` or derived from it.
  bool InheritsFrom(const ClassInfo& type) const noexcept { return Class().InheritsFrom(type); }
};

// Tells code that calls out to an event handler whether the object it was
// working on survived the call: handlers may destroy their own sender. (Its
// memory is still there, see above; what it no longer has is any use.)
class LifeWatch {
 public:
  // Watches nothing: never alive.
  LifeWatch() = default;
  bool Alive() const noexcept { return !token_.expired(); }

 private:
  friend class TComponent;
  explicit LifeWatch(std::weak_ptr<const int> token) : token_(std::move(token)) {}
  std::weak_ptr<const int> token_;
};

class TComponent;

// A component that this code neither owns nor controls the life of: Get()
// is null once the component is destroyed.
template <class T>
class Watched {
 public:
  Watched() = default;
  explicit Watched(T* component);
  T* Get() const noexcept;

 private:
  T* component_ = nullptr;
  LifeWatch watch_;
};

class TComponent : public TObject {
 public:
  FORMS_CLASS_INFO

  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  const std::wstring& Name() const noexcept { return name_; }
  void SetName(std::wstring name);

  TComponent* Owner() const noexcept { return owner_; }
  int ComponentCount() const noexcept { return static_cast<int>(components_.size()); }
  TComponent* FindComponent(std::wstring_view name) const;
  // Position of an owned component in the owned list, or -1. Looked for from
  // the end: the components made last are most often the ones asked about.
  int IndexOfComponent(const TComponent& component) const noexcept;
  // True while this component's owner holds it (it is in the owner's list).
  bool HeldByOwner() const noexcept { return held_; }

  // Takes ownership of a component that was built for this owner, or has no owner.
  void InsertComponent(Owned<TComponent> component);
  // Hands an owned component back to the caller.
  Owned<TComponent> ExtractComponent(TComponent& component);
  // Destroys one owned component, with everything it owns.
  void DestroyComponent(TComponent& component);
  // Destroys every owned component, the last one first.
  void DestroyComponents() noexcept;

  bool Destroying() const noexcept { return destroying_; }
  // Whether this component or one that owns it is being destroyed: what goes
  // with its owner tells no handler of it (the handlers' form is going too).
  bool BeingDestroyed() const noexcept;
  LifeWatch Watch() const { return LifeWatch(life_); }

  // Second half of construction, called by the creation helpers once the
  // object is whole. Forms load their layout here.
  void Construct() { AfterConstruction(); }

 protected:
  virtual void AfterConstruction() {}
  // Runs before the destructor, while the object is still whole.
  virtual void BeforeDestruction() noexcept;
  // An owned component is about to go away (destroyed or extracted).
  virtual void Notification(TComponent& /*component*/) noexcept {}

 private:
  friend struct ComponentDeleter;
  friend void FreeReleasedComponents() noexcept;
  friend void TearDown(TComponent& component) noexcept;

  std::wstring name_;
  TComponent* owner_;
  std::vector<Owned<TComponent>> components_;
  bool destroying_ = false;
  bool held_ = false;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
  // The next component torn down inside a handler and waiting to be freed.
  TComponent* nextReleased_ = nullptr;
};

template <class T>
Watched<T>::Watched(T* component) : component_(component), watch_(component ? component->Watch() : LifeWatch()) {}

template <class T>
T* Watched<T>::Get() const noexcept {
  return watch_.Alive() ? component_ : nullptr;
}

// While one lives, a message or an event handler is running: components
// destroyed meanwhile are torn down at once, and freed later by
// FreeReleasedComponents. Scopes nest; the window procedure opens one for
// every message, the application's loop for every message it takes from the
// queue, and every event is fired inside one.
class HandlerScope {
 public:
  HandlerScope() noexcept;
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
  ~HandlerScope();

  // True while any scope lives.
  static bool Running() noexcept;
};

// Calls an event's handler, when one is assigned, inside a HandlerScope.
// The call goes to a copy: a handler may assign or clear its own event (or
// tear its control down, which clears it), and the closure it runs in must
// outlive the call.
template <class Event, class... Args>
void Fire(const Event& event, Args&&... args) {
  if (!event) return;
  const HandlerScope handling;
  const Event handler = event;
  handler(std::forward<Args>(args)...);
}

// Tears down a component that whoever made it still holds (an Owned<T>
// further up the stack): at once, as a destroyed one is, while its memory
// stays until the holder lets go of it. For an end that cannot wait for
// every holder to return: the session ending.
void TearDown(TComponent& component) noexcept;

// Frees the components that were destroyed inside handlers, unless a
// handler is still running (then it is the next turn's job). The message
// loops call it after every message, and TApplication::Shutdown at the end.
void FreeReleasedComponents() noexcept;

// Builds a T without an owner; the caller holds it.
template <class T, class... Args>
Owned<T> MakeUnowned(Args&&... args) {
  Owned<T> component(new T(nullptr, std::forward<Args>(args)...));
  component->Construct();
  return component;
}

// Builds a T owned by `owner`. If construction fails, the owner is left as it was.
template <class T, class... Args>
T& Make(TComponent& owner, Args&&... args) {
  Owned<T> component(new T(&owner, std::forward<Args>(args)...));
  component->Construct();
  T& result = *component;
  owner.InsertComponent(Owned<TComponent>(component.release()));
  return result;
}

// Builds an instance of the class a ClassInfo describes, for `owner` (may be
// null). The owner does not hold it yet: hand it over with InsertComponent.
Owned<TComponent> BuildComponent(const ClassInfo& type, TComponent* owner);

}  // namespace forms
