#pragma once
// Runs a function when the scope ends, however it ends: the C++ form of
// try/finally, for restoring state such as the busy cursor.

#include <utility>

namespace forms {

template <class F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : f_(std::move(f)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { f_(); }

 private:
  F f_;
};

}  // namespace forms
