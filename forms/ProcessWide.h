#pragma once
// An object that lives as long as the process: built when its definition is
// reached, and never destroyed.
//
// The library's registries (window classes, component classes, property
// tables, layouts, fonts, live controls), its application and screen
// objects, each form class's published table and the tab row's words are
// held this way: every static that has a destructor to run. The order in which C++ destroys statics at exit
// is the reverse of the order in which they happened to be built, which no
// file controls; an object that is never destroyed cannot be found half
// gone by code that runs during that time. The program ends its application
// itself before its entry point returns (TApplication::Shutdown), so nothing
// is left for static destruction to do; the memory goes back with the
// process.

#include <new>
#include <utility>

namespace forms {

template <class T>
class ProcessWide {
 public:
  template <class... Args>
  explicit ProcessWide(Args&&... args) {
    ::new (static_cast<void*>(&object_)) T(std::forward<Args>(args)...);
  }
  ProcessWide(const ProcessWide&) = delete;
  ProcessWide& operator=(const ProcessWide&) = delete;
  // Leaves the object alone: see above.
  ~ProcessWide() {}  // NOLINT(modernize-use-equals-default): a defaulted one would be deleted by the union

  T& operator*() noexcept { return object_; }
  T* operator->() noexcept { return &object_; }
  // The object's address, known before it is built (for pointers to it
  // that other files read).
  constexpr T* Address() noexcept { return &object_; }

 private:
  union {
    T object_;
  };
};

}  // namespace forms
