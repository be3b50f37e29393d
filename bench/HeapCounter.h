#pragma once

namespace bench {
// Bytes allocated with operator new and not yet freed.
long long HeapBytesInUse();
}  // namespace bench
