#pragma once
// Replaces the global operator new and delete with two functions of the
// including file: `void* AllocateBlock(std::size_t) noexcept` (null when out
// of memory) and `void ReleaseBlock(void*) noexcept`. Include it in exactly
// one source file of an executable, after declaring those two.

#include <cstddef>
#include <new>

// Definitions in a header on purpose: the standard forbids declaring a
// replacement operator new or delete inline, and each executable includes
// this header exactly once, so there is nothing to violate the one-definition
// rule with.
// NOLINTBEGIN(misc-definitions-in-headers)
void* operator new(std::size_t size) {
  if (void* p = AllocateBlock(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = AllocateBlock(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateBlock(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateBlock(size); }
void operator delete(void* p) noexcept { ReleaseBlock(p); }
void operator delete[](void* p) noexcept { ReleaseBlock(p); }
void operator delete(void* p, std::size_t) noexcept { ReleaseBlock(p); }
void operator delete[](void* p, std::size_t) noexcept { ReleaseBlock(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { ReleaseBlock(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { ReleaseBlock(p); }
// NOLINTEND(misc-definitions-in-headers)
