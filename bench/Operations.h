#pragma once
// The operations that are timed and counted, the same on either side:
// opening a page, bringing an open page forward, and closing a page.

#include "Side.h"

namespace bench {

enum class Operation { Open, Forward, Close };
constexpr Operation kOperations[] = {Operation::Open, Operation::Forward, Operation::Close};
const char* Describe(Operation operation);
// A short name, for markers and options.
const char* KeyOf(Operation operation);

// Puts the side where the operation starts from (not timed): only the
// navigation page to open one; window one's page active to close it; the
// pages of windows one and two to bring one of them forward.
void Prepare(Side& side, Operation operation);

// What the side shows after one run of an operation.
struct Outcome {
  int pages;
  int active;
};
// Runs the operation once (without handling the messages it leaves) and
// says what it must have done.
Outcome Run(Side& side, Operation operation);
// Stops the benchmark with a message when the side does not show `expected`,
// with the active page on show and the focus in it (or, after closing, in
// the main window): a figure for work that was not done is worse than none.
void Check(Side& side, Operation operation, Outcome expected);

// Stops the benchmark: says why on the error output and exits with code 2.
[[noreturn]] void Abort(const char* format, ...);

}  // namespace bench
