#pragma once
// A benchmark binary that links CountingAllocator.cpp counts every allocation made through the
// global operator new, Bullet's among them: the engine sends Bullet's allocator to its block
// shelves, which take their memory from operator new.

#include <cstdint>

namespace bench {

// Allocations since the program started.
std::uint64_t CountedAllocations();

}  // namespace bench
