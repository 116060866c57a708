#include "engine/core/InlineList.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace engine::testing {
namespace {

// Up to its own room, just past it, and far past it: every item kept, in order.
TEST(InlineListTest, KeepsEveryItemInOrderWithinAndPastItsOwnRoom) {
    for (const int count : {0, 1, 4, 5, 13}) {
        InlineList<int, 4> list;
        for (int i = 0; i < count; ++i) {
            list.push_back(i);
        }
        std::vector<int> expected(static_cast<std::size_t>(count));
        std::iota(expected.begin(), expected.end(), 0);
        const std::span<int> items = list.Items();
        EXPECT_EQ(std::vector<int>(items.begin(), items.end()), expected) << count << " items";
        EXPECT_EQ(list.size(), expected.size());
    }
}

}  // namespace
}  // namespace engine::testing
