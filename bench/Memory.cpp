#include "Memory.h"

#include <windows.h>

#include <psapi.h>

namespace bench {
namespace {

// Private bytes: the committed memory of this process that no other process
// shares, counted region by region (some systems report no PrivateUsage).
double PrivateKiB() {
  double total = 0;
  MEMORY_BASIC_INFORMATION region{};
  for (const char* address = nullptr; VirtualQuery(address, &region, sizeof region) == sizeof region;
       address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += static_cast<double>(region.RegionSize);
    if (region.RegionSize == 0) break;
  }
  return total / 1024.0;
}

}  // namespace

ProcessMemory MemoryNow() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return {static_cast<double>(counters.WorkingSetSize) / 1024.0, PrivateKiB()};
}

}  // namespace bench
