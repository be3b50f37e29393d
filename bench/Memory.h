#pragma once
// The memory figures of this process.

namespace bench {

struct ProcessMemory {
  double workingSetKiB;
  double privateKiB;
};

ProcessMemory MemoryNow();

}  // namespace bench
