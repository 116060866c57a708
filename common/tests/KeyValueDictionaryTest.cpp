/*
 * Checks a dictionary kept as a list of entries, in one form with string values and in one with
 * JSON values. Keys may repeat: adding appends, and a lookup returns the first entry whose key
 * matches in exact case. Removal goes by the entry object itself, so a caller passes a reference
 * obtained from the dictionary.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/KeyValueDictionary.h"

namespace Brackwyn {
namespace {

TEST(KeyValueDictionaryTest, FirstEntryOfAKeyWinsAndWritesAppend) {
    StringKeyValueDict dict({{"a", "1"}, {"a", "2"}});
    ASSERT_NE(dict.Find("a"), nullptr);
    EXPECT_EQ(dict.Find("a")->Value, "1");
    dict.Add({"a", "3"});
    EXPECT_EQ(dict.Find("a")->Value, "1");
    EXPECT_EQ(dict.Count(), 3u);
    EXPECT_EQ(dict.Find("A"), nullptr);
    EXPECT_EQ(dict.At(2).Value, "3");
    // At returns a reference into List, so this write reaches the stored entry.
    dict.At(2).Value = "4";
    EXPECT_EQ(dict.List.back().Value, "4");
    EXPECT_THROW(dict.At(3), std::out_of_range);
}

TEST(KeyValueDictionaryTest, EntriesAreRemovedByIdentityNotByContent) {
    StringKeyValueDict dict({{"k", "v"}, {"x", "y"}});
    // Same content as the first entry, but a separate object outside the list, so neither call may
    // match it.
    const StringKeyValueEntry equal{"k", "v"};
    EXPECT_FALSE(dict.Contains(equal));
    EXPECT_FALSE(dict.Remove(equal));
    EXPECT_EQ(dict.Count(), 2u);
    EXPECT_TRUE(dict.Contains(*dict.Find("k")));
    EXPECT_TRUE(dict.Remove(*dict.Find("k")));
    EXPECT_EQ(dict.Count(), 1u);
    EXPECT_EQ(dict.At(0).ToString(), "x=y");
}

TEST(KeyValueDictionaryTest, AnyValueDictionaryKeepsMapOrderAndWritesValuesAsText) {
    // The map yields a before b and the two adds follow, giving a, b, c, b. A null value becomes
    // empty text, and a string is written without quotes.
    KeyValueDictionary dict(std::map<std::string, nlohmann::json>{{"b", 2}, {"a", "one"}});
    dict.Add("c", nlohmann::json());
    dict.Add("b", true);
    std::vector<std::string> texts;
    for (const KeyValueEntry& entry : dict) {
        texts.push_back(entry.ToString());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"a=one", "b=2", "c=", "b=true"}));
    EXPECT_TRUE(dict.ContainsKey("c"));
    EXPECT_FALSE(dict.ContainsKey("B"));
}

TEST(KeyValueDictionaryTest, StringDictionaryJsonIsTheListOfEntries) {
    const StringKeyValueDict dict({{"uid", "u1"}, {"uid", "u2"}});
    const nlohmann::json json = dict;
    EXPECT_EQ(json.dump(), R"({"List":[{"Key":"uid","Value":"u1"},{"Key":"uid","Value":"u2"}]})");
    EXPECT_EQ(json.get<StringKeyValueDict>().List.size(), 2u);
    // In turn: no List, an entry without Value, and a Value that is a number.
    for (const char* bad :
         {R"({})", R"({"List": [{"Key": "a"}]})", R"({"List": [{"Key": "a", "Value": 3}]})"}) {
        EXPECT_THROW(nlohmann::json::parse(bad).get<StringKeyValueDict>(), nlohmann::json::exception) << bad;
    }
}

}  // namespace
}  // namespace Brackwyn
