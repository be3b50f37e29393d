#pragma once
// Counts the messages this thread's window procedures are given: those sent
// to them, and those taken from the queue to be dispatched. Hooks do the
// counting, and hooks cost round trips of their own, so messages are
// counted in runs of their own, never in timed or request-counted ones.
//
// It can also note each message with the class of its window, so that a
// trace shows which messages one side dispatches beyond the other.

#include <map>
#include <string>
#include <utility>

namespace bench {

class MessageCounter {
 public:
  // Each message, by its number and its window's class, with how often it came.
  using Trace = std::map<std::pair<unsigned, std::string>, int>;

  MessageCounter();
  ~MessageCounter();
  MessageCounter(const MessageCounter&) = delete;
  MessageCounter& operator=(const MessageCounter&) = delete;

  // Counting runs between Start and Stop, which returns the count. With
  // `trace`, every message counted is also added to it.
  void Start(Trace* trace = nullptr);
  int Stop();
};

// A message's name where it is one the benchmark meets, else its number.
std::string MessageName(unsigned message);

}  // namespace bench
