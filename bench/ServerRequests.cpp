/*
 * Leaves marks in the server trace while the benchmark runs, and turns the trace into counts
 * afterwards. BeginCount and EndCount look up atom names that carry the run's name and the thread
 * to count. CountRequests reads the trace line by line, opens a run at a start mark, adds up that
 * thread's requests and stores the sum at the end mark. It accepts marks only from the thread it
 * runs on, so the same thread must make the marks and read them.
 */
#include "ServerRequests.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Operations.h"

namespace bench {
namespace {

constexpr char kMark[] = "tabdock.bench:";
constexpr char kEnd[] = "end";

void Mark(const std::string& what) {
  const std::string text = kMark + what;
  const std::wstring name(text.begin(), text.end());
  // The result is not needed: the request itself puts the name in the trace.
  GlobalFindAtomW(name.c_str());
}

// The mark's name in a trace line of a find_atom request, or "".
std::string MarkIn(const char* line) {
  const char* found = std::strstr(line, "find_atom(");
  if (!found) return {};
  const std::string quoted = std::string("L\"") + kMark;
  const char* start = std::strstr(found, quoted.c_str());
  if (!start) return {};
  start += quoted.size();
  const char* end = std::strchr(start, '"');
  return end ? std::string(start, end) : std::string();
}

// The thread of a request (not a reply, nor a note of the server's):
// "0024: name( ... )" gives 0x24; anything else gives 0.
unsigned long RequestThread(const char* line) {
  char* end = nullptr;
  const unsigned long thread = std::strtoul(line, &end, 16);
  // The id must fill exactly the first four characters of the line.
  if (end != line + 4 || end[0] != ':' || end[1] != ' ') return 0;
  const char* p = end + 2;
  const char* name = p;
  while ((*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') || *p == '_') ++p;
  // A name followed by "()" instead of "( " gives 0, which keeps such lines out of the count.
  return p != name && p[0] == '(' && p[1] == ' ' ? thread : 0;
}

}  // namespace

void BeginCount(const std::string& what, unsigned long threadId) {
  char thread[16];
  // Written in hexadecimal, as CountRequests parses it with base 16.
  std::snprintf(thread, sizeof thread, "@%lx", threadId ? threadId : GetCurrentThreadId());
  Mark(what + thread);
}

void EndCount() { Mark(kEnd); }

std::map<std::string, std::vector<int>> CountRequests(const std::wstring& tracePath) {
  FILE* trace = _wfopen(tracePath.c_str(), L"rb");
  if (!trace) Abort("cannot read the server trace %ls", tracePath.c_str());
  const unsigned long self = GetCurrentThreadId();
  std::map<std::string, std::vector<int>> counts;
  std::string current;        // the run being counted, or ""
  unsigned long counted = 0;  // whose requests it counts
  int requests = 0;
  bool marked = false;
  static char line[1 << 16];
  while (std::fgets(line, sizeof line, trace)) {
    const unsigned long thread = RequestThread(line);
    if (!thread) continue;
    const std::string mark = thread == self ? MarkIn(line) : std::string();
    if (mark.empty()) {
      if (!current.empty() && thread == counted) ++requests;
    } else if (mark == kEnd) {
      // An end mark without an open run is ignored; a start mark inside an open run drops that
      // run's count.
      if (!current.empty()) counts[current].push_back(requests);
      current.clear();
    } else {
      // The last '@' splits the mark, so a name may hold one itself: "a@b@24" is run "a@b" of
      // thread 0x24.
      const size_t at = mark.rfind('@');
      marked = true;
      current = mark.substr(0, at);
      counted = std::strtoul(mark.c_str() + at + 1, nullptr, 16);
      requests = 0;
    }
  }
  std::fclose(trace);
  if (!marked)
    Abort("the server trace %ls has no marks: was the server started with WINEDEBUG=+server?", tracePath.c_str());
  return counts;
}

}  // namespace bench
