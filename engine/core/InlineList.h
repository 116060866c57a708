#pragma once
// A list that keeps its first N items in itself and moves to the heap only when it grows past them:
// for the short lists a call gathers and drops again on paths that run every frame, which then cost
// no heap.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace engine {

template <class T, std::size_t N>
class InlineList {
public:
    void push_back(const T& item) {
        if (count_ < N) {
            inline_[count_] = item;
        } else {
            if (heap_.empty()) {
                heap_.assign(inline_.begin(), inline_.end());
            }
            heap_.push_back(item);
        }
        ++count_;
    }

    // In the order they were added; good until the next push_back.
    std::span<T> Items() { return count_ <= N ? std::span<T>(inline_.data(), count_) : std::span<T>(heap_); }
    std::size_t size() const { return count_; }

private:
    std::array<T, N> inline_{};
    std::vector<T> heap_;
    std::size_t count_ = 0;
};

}  // namespace engine
