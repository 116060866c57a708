#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <new>

#include "engine/core/BlockShelves.h"

namespace engine::detail {
namespace {

// Bullet frees by address alone: a header in front of each block tells its size and alignment.
struct Header {
    std::size_t bytes;      // of the whole block, header included
    std::size_t alignment;  // as Bullet asked
};
constexpr std::size_t kHeaderRoom = alignof(std::max_align_t);
static_assert(sizeof(Header) <= kHeaderRoom);

BlockShelves& BulletShelves() {
    static BlockShelves* shelves = new BlockShelves;  // never destroyed: Bullet may free after main
    return *shelves;
}

void* Allocate(std::size_t size, int alignment) {
    const std::size_t aligned = alignment > 0 ? static_cast<std::size_t>(alignment) : 1;
    // Alignments beyond what operator new gives are rare in Bullet; those blocks skip the shelves.
    const bool shelved = aligned <= kHeaderRoom;
    const std::size_t room = shelved ? kHeaderRoom : aligned;
    const std::size_t bytes = room + size;
    char* block = static_cast<char*>(shelved ? BulletShelves().Take(bytes)
                                             : ::operator new (bytes, std::align_val_t{aligned}));
    char* memory = block + room;
    new (memory - sizeof(Header)) Header{bytes, aligned};
    return memory;
}

void Free(void* memory) {
    if (memory == nullptr) {
        return;
    }
    char* at = static_cast<char*>(memory);
    const Header header = *reinterpret_cast<const Header*>(at - sizeof(Header));
    if (header.alignment <= kHeaderRoom) {
        BulletShelves().Give(at - kHeaderRoom, header.bytes);
    } else {
        ::operator delete (at - header.alignment, header.bytes, std::align_val_t{header.alignment});
    }
}

}  // namespace

bool RouteBulletMemory() {
    btAlignedAllocSetCustomAligned(&Allocate, &Free);
    return true;
}

}  // namespace engine::detail
