#pragma once
// A private message of the library, registered with the system by name
// (RegisterWindowMessage), so that no message an application numbers for
// itself (WM_APP and up) is ever taken for it.
//
// It is registered the first time it is sent: a program that never sends
// it never pays the round trip to the window manager that registering
// costs, and a window procedure that asks whether a message is this one
// before then is told no at once (nothing of this process can have sent it).

#include <windows.h>

#include <atomic>

namespace forms {

class RegisteredMessage {
 public:
  explicit constexpr RegisteredMessage(const wchar_t* name) noexcept : name_(name) {}
  RegisteredMessage(const RegisteredMessage&) = delete;
  RegisteredMessage& operator=(const RegisteredMessage&) = delete;

  // The message's number, registered now if it is not yet; 0 when the
  // system would not register it.
  UINT Get() noexcept {
    UINT id = id_.load(std::memory_order_acquire);
    if (id == 0) {
      id = RegisterWindowMessageW(name_);
      id_.store(id, std::memory_order_release);
    }
    return id;
  }
  // Whether a message received is this one.
  bool Is(UINT message) const noexcept {
    const UINT id = id_.load(std::memory_order_acquire);
    return id != 0 && message == id;
  }

 private:
  const wchar_t* const name_;
  std::atomic<UINT> id_{0};
};

}  // namespace forms
