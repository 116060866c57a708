/*
 * Checks how a JSON value changes on its way into the tree and back out, and how paths address
 * places in it. Stored turns arrays into objects keyed by index and drops nulls and empty
 * containers, and Shown rebuilds arrays from that form. The second test applies a series of writes
 * to one root, so what it expects of the root depends on the writes before.
 */
#include <gtest/gtest.h>

#include "platform/cloud/DatabaseTree.h"

namespace platform {
namespace {

using nlohmann::json;

TEST(DatabaseTreeTest, ArraysAreStoredByIndexAndShownAsArraysOnlyWhenTheKeysAreZeroToN) {
    const struct {
        const char* given;
        const char* stored;
        const char* shown;
    } cases[] = {
        {R"([1, 2, 3])", R"({"0": 1, "1": 2, "2": 3})", R"([1, 2, 3])"},
        {R"([1, null, 3])", R"({"0": 1, "2": 3})", R"({"0": 1, "2": 3})"},
        {R"({"1": "a", "0": "b"})", R"({"0": "b", "1": "a"})", R"(["b", "a"])"},
        {R"({"01": 1})", R"({"01": 1})", R"({"01": 1})"},
        {R"({"a": {}, "b": null, "c": []})", "null", "null"},
        {R"({"Value": [{"ID": "x"}]})", R"({"Value": {"0": {"ID": "x"}}})", R"({"Value": [{"ID": "x"}]})"},
        {R"("text")", R"("text")", R"("text")"},
    };
    // The keys decide what is shown: "1" and "0" make up the full run from 0 and come back as
    // ["b", "a"], while "01" is no index. A dropped null leaves 0 and 2, and that gap keeps the
    // object form.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const json stored = DatabaseTree::Stored(json::parse(c.given));
        EXPECT_EQ(stored, json::parse(c.stored));
        EXPECT_EQ(DatabaseTree::Shown(stored), json::parse(c.shown));
    }
}

TEST(DatabaseTreeTest, PutReplacesAtAnyDepthAndPrunesWhatItEmpties) {
    json root;
    DatabaseTree::Put(root, DatabaseTree::Split("Users/u/Inventory"), json::array({"a", "b"}));
    DatabaseTree::Put(root, DatabaseTree::Split("/Users/u/Inventory/2/"), "c");
    EXPECT_EQ(DatabaseTree::Shown(DatabaseTree::At(root, {"Users", "u"})),
              json::parse(R"({"Inventory": ["a", "b", "c"]})"));
    // Without key 0 the run no longer starts at zero, so the rest keeps its keys 1 and 2 instead
    // of moving down.
    DatabaseTree::Put(root, {"Users", "u", "Inventory", "0"}, nullptr);
    EXPECT_EQ(DatabaseTree::At(root, {"Users", "u", "Inventory"}), json::parse(R"({"1": "b", "2": "c"})"));
    // Emptying Inventory empties u, then Users, then the root, which ends as null and not as an
    // empty object.
    DatabaseTree::Put(root, {"Users", "u", "Inventory"}, nullptr);
    EXPECT_TRUE(root.is_null());
    // Removing from an empty tree must not create the path to the missing key.
    DatabaseTree::Put(root, {"a"}, nullptr);
    EXPECT_TRUE(root.is_null());
    EXPECT_EQ(DatabaseTree::Join(DatabaseTree::Split("//a//b/")), "a/b");
    EXPECT_TRUE(DatabaseTree::Split("/").empty());
    EXPECT_EQ(DatabaseTree::Split("b//c/", {"a"}), (DatabaseTree::Path{"a", "b", "c"}));
}

}  // namespace
}  // namespace platform
