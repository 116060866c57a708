#pragma once
// The components a system advances each frame, in the order they came alive. Components join on
// their enable step and leave on their disable step; both may happen while the set is walked, when
// leavers are skipped at once and joiners wait for the next walk.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class LiveSet {
public:
    void Join(T& member) { members_.push_back(&member); }

    void Leave(const T& member) {
        const auto found = std::find(members_.begin(), members_.end(), &member);
        if (found != members_.end()) {
            *found = nullptr;
            holes_ = true;
        }
    }

    // Calls `visit` on every member that is still live (a component destroyed this frame is not).
    template <class Visit>
    void ForEach(Visit&& visit) {
        const std::size_t count = members_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (T* member = members_[i]; member != nullptr && member->IsActiveAndEnabled()) {
                visit(*member);
            }
        }
        if (holes_) {
            std::erase(members_, nullptr);
            holes_ = false;
        }
    }

private:
    std::vector<T*> members_;
    bool holes_ = false;
};

}  // namespace engine
