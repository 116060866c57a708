/*
 * Pins down which texts parse as a database path and how parsed paths relate, with no server
 * involved.
 */
#include <gtest/gtest.h>

#include "backend/DatabasePath.h"

namespace backend {
namespace {

TEST(DatabasePathTest, KeysFollowTheCloudDatabaseRules) {
    // Doubled, leading and trailing slashes are accepted. The refused rows include a cut-off and
    // an overlong UTF-8 sequence, and a key of 769 bytes where 768 still pass. "a\x01" is split
    // from "b" because a hex escape would take in the b as a digit.
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"Users/abc/ProfileStats", true},
        {"/Users//abc/", true},
        {"", true},
        {"Spieler/Zoë/名前", true},
        {"a.b", false},
        {"a#b", false},
        {"a$b", false},
        {"a[b", false},
        {"a]b", false},
        {"a\x01"
         "b",
         false},
        {"a\x7f", false},
        {"bad\xc3", false},
        {"over\xc0\xaflong", false},
        {std::string(769, 'k'), false},
        {std::string(768, 'k'), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DatabasePath::Parse(c.text).has_value(), c.valid) << c.text;
    }
    // The trailing slash adds no key, so deep has exactly kMaxDepth keys; one more "k" exceeds the
    // limit.
    std::string deep;
    for (std::size_t i = 0; i < DatabasePath::kMaxDepth; ++i) {
        deep += "k/";
    }
    EXPECT_TRUE(DatabasePath::Parse(deep));
    EXPECT_FALSE(DatabasePath::Parse(deep + "k"));
}

TEST(DatabasePathTest, RelationsBetweenPaths) {
    const DatabasePath user = *DatabasePath::Parse("Users/u1");
    const DatabasePath gold = *DatabasePath::Parse("Users/u1/ProfileStats/Gold");
    EXPECT_EQ(DatabasePath::Parse("/Users//u1/")->Text(), "Users/u1");
    EXPECT_TRUE(user.Contains(gold));
    EXPECT_TRUE(user.Contains(user));
    EXPECT_FALSE(gold.Contains(user));
    // "u10" begins with "u1" as text, so containment must compare whole keys.
    EXPECT_FALSE(user.Contains(*DatabasePath::Parse("Users/u10")));
    EXPECT_TRUE(DatabasePath().Contains(user));
    EXPECT_EQ(user.EventPathOf(gold), "/ProfileStats/Gold");
    EXPECT_EQ(user.EventPathOf(user), "/");
}

}  // namespace
}  // namespace backend
