#pragma once
// Ordered key-value lists: insertion order is kept, keys may repeat, and a lookup by key takes the
// first entry with that key (ordinal, case-sensitive). StringKeyValueDict carries web request
// parameters and is stored as {"List": [...]}; KeyValueDictionary carries values of any kind (the
// legacy remote configuration) and is not stored itself.

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/RecordJson.h"

namespace Brackwyn {

struct StringKeyValueEntry {
    std::string Key;
    std::string Value;

    std::string ToString() const { return Key + "=" + Value; }
};

struct KeyValueEntry {
    std::string Key;
    nlohmann::json Value;  // any value

    // A text value without its quotes; nothing for no value.
    std::string ToString() const {
        if (Value.is_string()) {
            return Key + "=" + Value.get<std::string>();
        }
        return Key + "=" + (Value.is_null() ? std::string() : Value.dump());
    }
};

// {"Key": ..., "Value": ...}; an entry needs both.
template <Common::JsonValue Json, class Entry>
requires std::is_same_v<Entry, StringKeyValueEntry> || std::is_same_v<Entry, KeyValueEntry>
void to_json(Json& json, const Entry& entry) {
    json = Json{{"Key", entry.Key}, {"Value", entry.Value}};
}
template <Common::JsonValue Json, class Entry>
requires std::is_same_v<Entry, StringKeyValueEntry> || std::is_same_v<Entry, KeyValueEntry>
void from_json(const Json& json, Entry& entry) {
    json.at("Key").get_to(entry.Key);
    json.at("Value").get_to(entry.Value);
}

namespace detail {

template <class Entry>
class KeyValueList {
public:
    std::vector<Entry> List;  // in insertion order

    KeyValueList() = default;
    explicit KeyValueList(std::vector<Entry> items) : List(std::move(items)) {}

    std::size_t Count() const { return List.size(); }
    void Add(Entry item) { List.push_back(std::move(item)); }

    // Entries are told apart by identity: these take the very entry held in the list (one that Find
    // or At gave), not one that merely equals it.
    bool Contains(const Entry& item) const { return IndexOf(item) < List.size(); }
    bool Remove(const Entry& item) {
        const std::size_t index = IndexOf(item);
        if (index == List.size()) {
            return false;
        }
        List.erase(List.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }

    // The first entry with the key, or null. Valid until the list changes.
    Entry* Find(std::string_view key) { return const_cast<Entry*>(std::as_const(*this).Find(key)); }
    const Entry* Find(std::string_view key) const {
        for (const Entry& entry : List) {
            if (entry.Key == key) {
                return &entry;
            }
        }
        return nullptr;
    }

    // Throws std::out_of_range outside 0 to Count() - 1.
    Entry& At(std::size_t index) { return List.at(index); }
    const Entry& At(std::size_t index) const { return List.at(index); }

    auto begin() { return List.begin(); }
    auto end() { return List.end(); }
    auto begin() const { return List.begin(); }
    auto end() const { return List.end(); }

private:
    std::size_t IndexOf(const Entry& item) const {
        for (std::size_t i = 0; i < List.size(); ++i) {
            if (&List[i] == &item) {
                return i;
            }
        }
        return List.size();
    }
};

}  // namespace detail

class StringKeyValueDict : public detail::KeyValueList<StringKeyValueEntry> {
public:
    using KeyValueList::KeyValueList;
};

class KeyValueDictionary : public detail::KeyValueList<KeyValueEntry> {
public:
    using KeyValueList::KeyValueList;
    // One entry per key, in the map's key order.
    explicit KeyValueDictionary(const std::map<std::string, nlohmann::json>& dictionary) {
        for (const auto& [key, value] : dictionary) {
            Add(key, value);
        }
    }

    void Add(std::string key, nlohmann::json value) { List.push_back({std::move(key), std::move(value)}); }
    using KeyValueList::Add;
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
};

// {"List": [{"Key": ..., "Value": ...}, ...]}
template <Common::JsonValue Json>
void to_json(Json& json, const StringKeyValueDict& dict) {
    json = Json{{"List", dict.List}};
}
template <Common::JsonValue Json>
void from_json(const Json& json, StringKeyValueDict& dict) {
    json.at("List").get_to(dict.List);
}

}  // namespace Brackwyn
