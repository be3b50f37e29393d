/*
 * Keeps the owner tree and ends components in two steps: teardown while the object is whole, then
 * the freeing of its memory. Destruction through an Owned reaches ComponentDeleter, which tears
 * the component down at once and either deletes it or, inside a HandlerScope, links it into the
 * released list. FreeReleasedComponents empties that list once no scope is open. The scope count
 * and the list are plain globals with no locking, so all of this belongs on one thread.
 */
#include "Component.h"

#include <algorithm>

#include "Exceptions.h"
#include "Text.h"

namespace forms {

const ClassInfo TObject::StaticClass{L"TObject", nullptr, nullptr, nullptr};
const ClassInfo TComponent::StaticClass{L"TComponent", &TObject::StaticClass, nullptr, nullptr};

// Classes are compared by address, so each must have a single ClassInfo; a class counts as
// inheriting from itself.
bool ClassInfo::InheritsFrom(const ClassInfo& other) const noexcept {
  for (const ClassInfo* c = this; c; c = c->parent) {
    if (c == &other) return true;
  }
  return false;
}

namespace {

// How many handler scopes are open: messages and events being handled.
int handlersRunning = 0;
// Components torn down inside a handler, waiting to be freed; a list
// through their nextReleased_, so that keeping one never allocates.
TComponent* released = nullptr;

}  // namespace

HandlerScope::HandlerScope() noexcept { ++handlersRunning; }

HandlerScope::~HandlerScope() { --handlersRunning; }

bool HandlerScope::Running() noexcept { return handlersRunning > 0; }

void FreeReleasedComponents() noexcept {
  if (HandlerScope::Running()) return;
  while (TComponent* component = released) {
    // The list moves on before the delete, because the link lives inside the component being
    // freed.
    released = component->nextReleased_;
    delete component;
  }
}

void TearDown(TComponent& component) noexcept {
  // A component torn down early comes through here again when its holder lets go; the second pass
  // does nothing and the deleter goes on to free it.
  if (component.destroying_) return;
  // The token goes first, so every LifeWatch already reports the component dead while
  // BeforeDestruction runs.
  component.life_.reset();
  component.destroying_ = true;
  component.BeforeDestruction();
}

void ComponentDeleter::operator()(TComponent* component) const noexcept {
  if (!component) return;
  TearDown(*component);
  if (HandlerScope::Running()) {
    component->nextReleased_ = released;
    released = component;
    return;
  }
  delete component;
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {}

TComponent::~TComponent() = default;

void TComponent::SetName(std::wstring name) {
  // Without this shortcut, a held component given its own name again would find itself in the
  // owner's list and throw.
  if (SameName(name, name_)) {
    name_ = std::move(name);
    return;
  }
  if (owner_ && !name.empty() && owner_->FindComponent(name)) {
    throw Exception(L"A component named " + name + L" already exists");
  }
  name_ = std::move(name);
}

TComponent* TComponent::FindComponent(std::wstring_view name) const {
  if (name.empty()) return nullptr;
  for (const auto& c : components_) {
    if (SameName(c->Name(), name)) return c.get();
  }
  return nullptr;
}

// Compares addresses only: a caller may ask about a component that is gone.
int TComponent::IndexOfComponent(const TComponent& component) const noexcept {
  // The test comes before the decrement: three components are visited as 2, 1, 0, and an empty
  // list ends at once without the unsigned index wrapping.
  for (size_t i = components_.size(); i-- > 0;) {
    if (components_[i].get() == &component) return static_cast<int>(i);
  }
  return -1;
}

void TComponent::InsertComponent(Owned<TComponent> component) {
  if (!component) return;
  // The owner may already be this one: Make passes it to the constructor, before the component is
  // in the list.
  if (component->owner_ && component->owner_ != this) {
    throw EInvalidOperation(L"The component belongs to another owner");
  }
  if (!component->Name().empty() && FindComponent(component->Name())) {
    throw Exception(L"A component named " + component->Name() + L" already exists");
  }
  component->owner_ = this;
  components_.push_back(std::move(component));
  components_.back()->held_ = true;
}

Owned<TComponent> TComponent::ExtractComponent(TComponent& component) {
  const int index = IndexOfComponent(component);
  if (index < 0) throw EInvalidOperation(L"The component is not owned here");
  Notification(component);
  Owned<TComponent> result = std::move(components_[static_cast<size_t>(index)]);
  components_.erase(components_.begin() + index);
  result->owner_ = nullptr;
  result->held_ = false;
  return result;
}

void TComponent::DestroyComponent(TComponent& component) {
  const int index = IndexOfComponent(component);
  if (index < 0) throw EInvalidOperation(L"The component is not owned here");
  Notification(component);
  // Take it out of the list first: its teardown may look at this owner.
  Owned<TComponent> doomed = std::move(components_[static_cast<size_t>(index)]);
  components_.erase(components_.begin() + index);
  // Unlike extraction, this leaves owner_ set, so BeingDestroyed can still climb to the owner
  // during the teardown.
  doomed->held_ = false;
  doomed.reset();
}

void TComponent::DestroyComponents() noexcept {
  // The list is looked at afresh each turn, since a teardown may itself change it.
  while (!components_.empty()) {
    // A form's published fields let go of it here too, as one by one.
    Notification(*components_.back());
    Owned<TComponent> doomed = std::move(components_.back());
    components_.pop_back();
    doomed->held_ = false;
    doomed.reset();
  }
}

void TComponent::BeforeDestruction() noexcept { DestroyComponents(); }

bool TComponent::BeingDestroyed() const noexcept {
  for (const TComponent* c = this; c; c = c->owner_) {
    if (c->destroying_) return true;
  }
  return false;
}

Owned<TComponent> BuildComponent(const ClassInfo& type, TComponent* owner) {
  if (!type.construct) throw EInvalidOperation(std::wstring(L"Cannot create an instance of ") + type.name);
  // Held from here on, so a Construct that throws still destroys the half-built component.
  Owned<TComponent> component(type.construct(owner));
  component->Construct();
  return component;
}

}  // namespace forms
