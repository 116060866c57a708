#pragma once
// Memory given back, kept on shelves by size for the next request of that size instead of going back
// to the heap: what keeps a steady frame from allocating where things of a kind are made and unmade
// all the time (sequence frames, Bullet's broadphase entries). Shelves grow to the most blocks of a
// size in use at once and never shrink. Safe on any thread. A shelved block, but for its link to the
// next, is poisoned for the address sanitizer, which then reports a use of it as it would a use of
// freed memory.

#include <cstddef>
#include <mutex>

namespace engine {

class BlockShelves {
public:
    // Blocks up to this size are shelved, in steps of kGrain bytes; larger ones come from the heap
    // and go back to it. Every block is aligned as operator new aligns.
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kLargest = 4096;

    BlockShelves() = default;
    // Gives the shelved blocks back to the heap; blocks still taken must not come back after it.
    ~BlockShelves();
    BlockShelves(const BlockShelves&) = delete;
    BlockShelves& operator=(const BlockShelves&) = delete;

    void* Take(std::size_t bytes);
    // `bytes` as it was asked of Take.
    void Give(void* block, std::size_t bytes) noexcept;

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    std::mutex lock_;
    FreeBlock* shelves_[kLargest / kGrain] = {};
};

// A standard allocator on shelves, for the containers and shared pointers of things made and unmade
// all the time. The shelves must outlive every block taken through it.
template <class T>
class ShelfAllocator {
public:
    using value_type = T;

    explicit ShelfAllocator(BlockShelves& shelves) : shelves_(&shelves) {}
    template <class U>
    ShelfAllocator(const ShelfAllocator<U>& other)
        : shelves_(other.shelves_) {}  // NOLINT(google-explicit-constructor)

    T* allocate(std::size_t count) { return static_cast<T*>(shelves_->Take(count * sizeof(T))); }
    void deallocate(T* memory, std::size_t count) noexcept { shelves_->Give(memory, count * sizeof(T)); }

    template <class U>
    bool operator==(const ShelfAllocator<U>& other) const {
        return shelves_ == other.shelves_;
    }

private:
    template <class U>
    friend class ShelfAllocator;

    BlockShelves* shelves_;
};

}  // namespace engine
