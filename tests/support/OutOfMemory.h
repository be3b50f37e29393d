#pragma once
// Runs out of memory on purpose: while an OutOfMemory object lives, every
// operator new of the test executable throws std::bad_alloc (the poisoned
// heap, PoisonHeap.cpp, refuses). For checking that code which must not let
// an exception out, such as a COM method, turns one into an error code.

namespace testing_support {

class OutOfMemory {
 public:
  OutOfMemory() noexcept;
  OutOfMemory(const OutOfMemory&) = delete;
  OutOfMemory& operator=(const OutOfMemory&) = delete;
  ~OutOfMemory();

 private:
  bool wasOut_;
};

}  // namespace testing_support
