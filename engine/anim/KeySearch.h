#pragma once
// Finding where a time falls in a time-ordered list of keys (curves, gradients).

#include <algorithm>
#include <utility>
#include <vector>

namespace engine::detail {

// The keys on either side of `time`; both are the end key when `time` lies outside the keys.
// The list must not be empty.
template <class Key>
std::pair<const Key*, const Key*> KeysAround(const std::vector<Key>& keys, float time) {
    if (time <= keys.front().time) {
        return {&keys.front(), &keys.front()};
    }
    if (time >= keys.back().time) {
        return {&keys.back(), &keys.back()};
    }
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float value, const Key& key) { return value < key.time; });
    return {&*(next - 1), &*next};
}

}  // namespace engine::detail
