#pragma once
// Round trips to the Wine server, counted from the server's own request
// trace. Run under Wine with WINEDEBUG=+server and a server of its own
// (scripts/bench-run does both), the server writes one line per request, with
// the requesting thread's id, to its error output. The benchmark marks
// where each counted run begins and ends with a request the trace shows by
// name (looking up a global atom), and afterwards counts this thread's
// requests between the marks.

#include <map>
#include <string>
#include <vector>

namespace bench {

// Marks the start of a counted run of `what`; EndCount marks its end. The
// requests counted are those of this thread, or of the thread given (the
// main thread of a program being started).
void BeginCount(const std::string& what, unsigned long threadId = 0);
void EndCount();

// Reads the trace and returns, for each name given to BeginCount, the
// number of requests of every counted run in order. Stops the benchmark
// when the trace holds no marks (the server was not tracing).
std::map<std::string, std::vector<int>> CountRequests(const std::wstring& tracePath);

}  // namespace bench
