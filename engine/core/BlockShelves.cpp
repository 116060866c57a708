#include "engine/core/BlockShelves.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {
namespace {

// The front of a shelved block, which holds its link.
constexpr std::size_t kLinkRoom = sizeof(void*);

std::size_t GrainsOf(std::size_t bytes) {
    return (std::max<std::size_t>(bytes, 1) + BlockShelves::kGrain - 1) / BlockShelves::kGrain;
}

// A shelved block keeps its link to the next one readable: the leak checker skips poisoned words, and
// would take every block behind the first of a shelf for lost.
void Unpoison(void* block, std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(static_cast<char*>(block) + kLinkRoom, bytes - kLinkRoom);
#else
    (void)block;
    (void)bytes;
#endif
}

void Poison(void* block, std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + kLinkRoom, bytes - kLinkRoom);
#else
    (void)block;
    (void)bytes;
#endif
}

}  // namespace

BlockShelves::~BlockShelves() {
    for (std::size_t grains = 1; grains <= kLargest / kGrain; ++grains) {
        FreeBlock* block = shelves_[grains - 1];
        while (block != nullptr) {
            Unpoison(block, grains * kGrain);
            FreeBlock* next = block->next;
            ::operator delete(block, grains* kGrain);
            block = next;
        }
    }
}

void* BlockShelves::Take(std::size_t bytes) {
    const std::size_t grains = GrainsOf(bytes);
    if (grains * kGrain > kLargest) {
        return ::operator new(bytes);
    }
    {
        const std::lock_guard<std::mutex> held(lock_);
        FreeBlock*& shelf = shelves_[grains - 1];
        if (FreeBlock* block = shelf) {
            Unpoison(block, grains * kGrain);
            shelf = block->next;
            return block;
        }
    }
    return ::operator new(grains* kGrain);
}

void BlockShelves::Give(void* block, std::size_t bytes) noexcept {
    const std::size_t grains = GrainsOf(bytes);
    if (grains * kGrain > kLargest) {
        ::operator delete(block, bytes);
        return;
    }
    const std::lock_guard<std::mutex> held(lock_);
    FreeBlock*& shelf = shelves_[grains - 1];
    shelf = new (block) FreeBlock{shelf};
    Poison(block, grains * kGrain);
}

}  // namespace engine
