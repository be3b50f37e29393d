#pragma once
// Counting the GDI objects a test leaves behind, as the system counts them:
// every object of the process, whoever made it (the library's handle
// wrappers, a raw GDI call, a system control), not only the ones the
// library's wrappers count.

namespace testing_support {

// A figure that is one higher for every GDI object the process holds; only
// the difference between two readings means something. Windows counts the
// objects itself (GetGuiResources). Wine 8 only stubs that call, so under
// Wine the figure is worked out from how many more objects still fit in the
// process's table of GDI handles, which has room for 65,536: the table is
// filled with regions, which are then deleted. That takes some 30 to 80 ms,
// and while it lasts no other thread of the process can make a GDI object.
long GdiObjectsInUse();

}  // namespace testing_support
