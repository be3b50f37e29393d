#pragma once
// Owners of the system's handles the inspector makes: each is released once,
// on every path, by the function that releases its kind.

#include <windows.h>

#include <utility>

namespace wininspect {

template <class Handle, auto Release>
class Owned {
 public:
  Owned() noexcept = default;
  explicit Owned(Handle handle) noexcept : handle_(handle) {}
  Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Owned& operator=(Owned&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() {
    if (handle_) Release(handle_);
  }
  Handle Get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != nullptr; }

 private:
  Handle handle_ = nullptr;
};

using KernelHandle = Owned<HANDLE, &CloseHandle>;
// Only the thread that set a hook may remove it: its owner lives there.
using WinEventHook = Owned<HWINEVENTHOOK, &UnhookWinEvent>;

}  // namespace wininspect
