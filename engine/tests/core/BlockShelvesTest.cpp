/*
 * Checks, by comparing block addresses, which requests a block given back to BlockShelves can
 * serve. Each table case takes a block, gives it back under the size it was taken with, takes
 * again and looks whether the same pointer returns. The cases cover both edges of a size step,
 * zero and the largest shelved size, and a separate test covers two blocks of one size.
 */
#include "engine/core/BlockShelves.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "engine/tests/core/CaseName.h"

namespace engine::testing {
namespace {

struct ShelfCase {
    std::string name;
    std::size_t given;  // the size of the block given back
    std::size_t asked;  // the size asked for next
    bool sameBlock;     // whether the block given back serves it
};

void PrintTo(const ShelfCase& shelf, std::ostream* out) {
    *out << shelf.name;
}

class ShelvedBlocks : public ::testing::TestWithParam<ShelfCase> {};

TEST_P(ShelvedBlocks, ServeTheNextRequestOfTheirSizeOnly) {
    const ShelfCase& shelf = GetParam();
    BlockShelves shelves;
    void* given = shelves.Take(shelf.given);
    shelves.Give(given, shelf.given);
    void* next = shelves.Take(shelf.asked);
    EXPECT_EQ(next == given, shelf.sameBlock);
    shelves.Give(next, shelf.asked);
}

// The cases around 200 bracket one step: 193 and 256 get its block back while 192 and 257 do not,
// so sizes 193 to 256 share a shelf.
INSTANTIATE_TEST_SUITE_P(Sizes, ShelvedBlocks,
                         ::testing::Values(ShelfCase{"the same size", 200, 200, true},
                                           ShelfCase{"the top of its step", 200, 256, true},
                                           ShelfCase{"the bottom of its step", 200, 193, true},
                                           ShelfCase{"nothing at all, as the smallest step", 0, 64, true},
                                           ShelfCase{"the next step up", 200, 257, false},
                                           ShelfCase{"the step below", 200, 192, false},
                                           ShelfCase{"the largest shelved size", BlockShelves::kLargest,
                                                     BlockShelves::kLargest, true}),
                         CaseName{});

TEST(BlockShelvesTest, EachBlockGivenBackServesOneRequest) {
    BlockShelves shelves;
    void* first = shelves.Take(100);
    void* second = shelves.Take(100);
    shelves.Give(first, 100);
    shelves.Give(second, 100);
    void* again = shelves.Take(100);
    void* andAgain = shelves.Take(100);
    // Two blocks held at once must not share an address. The next check accepts either order of
    // reuse, so the shelf may hand out its newest or its oldest block first.
    EXPECT_NE(again, andAgain);
    EXPECT_TRUE((again == first && andAgain == second) || (again == second && andAgain == first));
    shelves.Give(again, 100);
    shelves.Give(andAgain, 100);
}

}  // namespace
}  // namespace engine::testing
