// Replaces operator new and delete in the test executables so that memory
// that was freed is filled with 0xDD and kept out of use for a while. Code
// that touches a destroyed object then reads garbage pointers and crashes at
// once, instead of quietly working on memory that happens to look alive.
// The heap can also be told to refuse every allocation (OutOfMemory.h).

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "tests/support/OutOfMemory.h"

namespace {

constexpr std::size_t kHeader = 16;
constexpr std::size_t kQuarantine = 8192;

void* quarantine[kQuarantine];
std::size_t next = 0;
std::atomic<bool> refusing{false};
// While refusing, how many allocations still succeed first.
std::atomic<long> allowance{0};

void* AllocateBlock(std::size_t size) noexcept {
  if (refusing && allowance.fetch_sub(1) <= 0) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  return block + kHeader;
}

void ReleaseBlock(void* pointer) noexcept {
  if (!pointer) return;
  unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
  std::size_t size;
  std::memcpy(&size, block, sizeof size);
  std::memset(pointer, 0xDD, size);
  std::free(quarantine[next]);
  quarantine[next] = block;
  next = (next + 1) % kQuarantine;
}

}  // namespace

namespace testing_support {

OutOfMemory::OutOfMemory(long allowed) noexcept : wasOut_(refusing) {
  allowance = allowed;
  refusing = true;
}
OutOfMemory::~OutOfMemory() {
  refusing = wasOut_;
  allowance = 0;
}

}  // namespace testing_support

#include "tests/support/ReplaceOperatorNew.h"
