// Counts the bytes the program holds on the C++ heap, so that the memory
// figures can tell our own allocations from the system's.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "HeapCounter.h"

namespace {

constexpr std::size_t kHeader = 16;
long long liveBytes = 0;

void* AllocateBlock(std::size_t size) noexcept {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  liveBytes += static_cast<long long>(size);
  return block + kHeader;
}

void ReleaseBlock(void* pointer) noexcept {
  if (!pointer) return;
  unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
  std::size_t size;
  std::memcpy(&size, block, sizeof size);
  liveBytes -= static_cast<long long>(size);
  std::free(block);
}

}  // namespace

namespace bench {
long long HeapBytesInUse() { return liveBytes; }
}  // namespace bench

#include "tests/support/ReplaceOperatorNew.h"
