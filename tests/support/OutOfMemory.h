#pragma once
// Runs out of memory on purpose: while an OutOfMemory object lives, every
// operator new of the test executable throws std::bad_alloc (the poisoned
// heap, PoisonHeap.cpp, refuses), or every one after the first `allowed`.
// For checking that code which must not let an exception out, such as a COM
// method, turns one into an error code, and that code which fails halfway
// leaves what it changed whole.

namespace testing_support {

class OutOfMemory {
 public:
  explicit OutOfMemory(long allowed = 0) noexcept;
  OutOfMemory(const OutOfMemory&) = delete;
  OutOfMemory& operator=(const OutOfMemory&) = delete;
  ~OutOfMemory();

 private:
  bool wasOut_;
};

// What a call answered while no memory was left, or that it threw instead.
struct AnswerWithoutMemory {
  long result = 0;
  bool threw = false;
};

// Makes one call with no memory left (or with `allowed` allocations left).
// The memory is back before this returns, so that the test can say what it
// found.
template <class Call>
AnswerWithoutMemory CallWithoutMemory(Call&& call, long allowed = 0) {
  AnswerWithoutMemory answer;
  const OutOfMemory out(allowed);
  try {
    answer.result = call();
  } catch (...) {
    // What the caller checks: nothing may come out of the call.
    answer.threw = true;
  }
  return answer;
}

}  // namespace testing_support
