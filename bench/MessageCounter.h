#pragma once
// Counts the messages this thread's window procedures are given: those sent
// to them, and those taken from the queue to be dispatched. Hooks do the
// counting, and hooks cost round trips of their own, so messages are
// counted in runs of their own, never in timed or request-counted ones.

namespace bench {

class MessageCounter {
 public:
  MessageCounter();
  ~MessageCounter();
  MessageCounter(const MessageCounter&) = delete;
  MessageCounter& operator=(const MessageCounter&) = delete;

  // Counting runs between Start and Stop, which returns the count.
  void Start();
  int Stop();
};

}  // namespace bench
