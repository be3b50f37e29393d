#pragma once
// GoogleTest's Notification (which lets its threads wait for a start signal)
// is built in its headers on std::mutex and std::condition_variable, which
// GCC 12's C++ library lacks in the win32 thread model that this project
// compiles with. Here is the same class on a Windows event; defining
// GTEST_HAS_NOTIFICATION_ tells GoogleTest's headers that it is already
// there. The build puts this header before everything that GoogleTest is
// compiled with, or compiles against (tests/CMakeLists.txt).

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
 public:
  Notification();
  ~Notification();
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  // Lets every waiting thread go on; called from the controlling thread.
  void Notify();
  // Waits until Notify has been called.
  void WaitForNotification();

 private:
  void* event_;
};

}  // namespace testing::internal
