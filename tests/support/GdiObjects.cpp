#include "GdiObjects.h"

#include <windows.h>

#include <vector>

namespace testing_support {
namespace {

// Wine's table of GDI handles: 65,536 entries for the process.
constexpr long kWineHandleTable = 65536;

// Regions that go when it goes.
class Regions {
 public:
  Regions() { regions_.reserve(static_cast<size_t>(kWineHandleTable)); }
  Regions(const Regions&) = delete;
  Regions& operator=(const Regions&) = delete;
  ~Regions() {
    for (const HRGN region : regions_) DeleteObject(region);
  }
  // Makes one more; false when the table has no room left.
  bool Add() {
    const HRGN region = CreateRectRgn(0, 0, 1, 1);
    if (!region) return false;
    regions_.push_back(region);
    return true;
  }
  long Count() const { return static_cast<long>(regions_.size()); }

 private:
  std::vector<HRGN> regions_;
};

// How many more GDI objects the process can make now.
long RoomForGdiObjects() {
  Regions regions;
  while (regions.Add()) {
  }
  return regions.Count();
}

}  // namespace

long GdiObjectsInUse() {
  if (const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return static_cast<long>(counted);
  return kWineHandleTable - RoomForGdiObjects();
}

}  // namespace testing_support
