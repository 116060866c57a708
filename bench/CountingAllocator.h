#pragma once
// A benchmark binary that links CountingAllocator.cpp counts every allocation made through the
// global operator new and through Bullet's own aligned allocator.

#include <cstdint>

namespace bench {

// Allocations since the program started.
std::uint64_t CountedAllocations();

}  // namespace bench
