// heapprobe: tells whether the Wine prefix it runs in checks the heap.
//
// With heap checking on (GlobalFlag 0x70, which scripts/lib/prefixes.sh sets
// in the tests' prefixes), the heap fills a freed block with 0xfeeefeee, so code
// that reads through a dangling pointer reads that instead of the old
// contents. The probe frees a block that it filled with a pattern of its own
// and prints the first DWORD it then reads there, as eight hex digits, for
// the process heap and for the C runtime's malloc:
//
//   HeapFree feeefeee
//   free feeefeee
//
// Reading freed memory is exactly what the checks are there to catch; here
// it is the point, and the block stays mapped because the heap keeps it.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr DWORD kPattern = 0x12345678;
constexpr size_t kWords = 16;

void Fill(DWORD* block) {
  for (size_t i = 0; i < kWords; ++i) block[i] = kPattern;
}

// The block's address passes through a volatile variable so that the
// compiler neither assumes what a freed block holds nor objects to the read.
// Reading a freed block is this probe's whole point.
unsigned long FirstWord(const volatile uintptr_t& address) {
  return *reinterpret_cast<const volatile DWORD*>(address);  // NOLINT(clang-analyzer-unix.Malloc)
}

}  // namespace

int wmain() {
  HANDLE heap = GetProcessHeap();
  auto* block = static_cast<DWORD*>(HeapAlloc(heap, 0, kWords * sizeof(DWORD)));
  if (!block) return 1;
  Fill(block);
  const volatile uintptr_t freed = reinterpret_cast<uintptr_t>(block);
  HeapFree(heap, 0, block);
  std::printf("HeapFree %08lx\n", FirstWord(freed));

  auto* allocated = static_cast<DWORD*>(std::malloc(kWords * sizeof(DWORD)));
  if (!allocated) return 1;
  Fill(allocated);
  const volatile uintptr_t freedByRuntime = reinterpret_cast<uintptr_t>(allocated);
  std::free(allocated);
  std::printf("free %08lx\n", FirstWord(freedByRuntime));
  return 0;
}
