/*
 * Judges database requests from the path, the caller's uid and the value alone, without looking at
 * what is stored. CanWrite first settles whose record it is, then passes anything that touches
 * `ProfileStats` down to stricter checks. WhileNoProfileStats is a conditional answer: whoever
 * asked still has to make sure that no `ProfileStats` is stored. A whole record is judged by
 * reducing it and the new player's record to the same form and comparing the two.
 */
#include "backend/AccessRules.h"

#include <algorithm>
#include <vector>

#include "backend/NewPlayerStats.h"
#include "platform/cloud/DatabaseTree.h"

namespace backend {
namespace {

using WriteRight = AccessRules::WriteRight;

// An empty uid is refused first, so a caller without a token matches no key. "Users" alone is one
// key short and belongs to nobody.
bool IsOwnRecord(const DatabasePath& path, std::string_view uid) {
    const auto& keys = path.Keys();
    return !uid.empty() && keys.size() >= 2 && keys[0] == AccessRules::kUsers && keys[1] == uid;
}

struct Index {
    std::vector<std::string_view> place;  // "$uid" stands for any key
    std::vector<std::string_view> children;
};

// The views point at literals and constants of static storage, so they stay valid as long as the
// table.
const std::vector<Index>& Indexes() {
    static const std::vector<Index> indexes = {
        {{AccessRules::kUsers, "$uid", AccessRules::kProfileStats, "Stages"},
         {"ID", "HighestWave", "Attempts", "Wins", "Losses", "Won"}},
    };
    return indexes;
}

// The fields of `ProfileStats` that the device keeps for itself, each with the kind of value it holds.
struct ClientField {
    std::string_view name;
    bool (*holds)(const nlohmann::json& value);
};

// Used both for single fields and for whole records, so an entry added here opens the field in
// both. Whole numbers are meant strictly: 3 passes, 3.0 does not.
const std::vector<ClientField>& ClientFields() {
    static const std::vector<ClientField> fields = {
        {"CurrentDeviceID", [](const nlohmann::json& value) { return value.is_string(); }},
        {"ActiveTutorialStage", [](const nlohmann::json& value) { return value.is_number_integer(); }},
        {"FinishedCreatingAccount", [](const nlohmann::json& value) { return value.is_boolean(); }},
    };
    return fields;
}

// The test for empty is needed because all_of holds for an empty range. "12" passes; "-1" and "1a"
// do not.
bool IsFlagIndex(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsClientField(std::string_view name, const nlohmann::json& value) {
    return std::any_of(ClientFields().begin(), ClientFields().end(),
                       [&](const ClientField& field) { return field.name == name && field.holds(value); });
}

// `stats` as the store keeps it, without what the device may write anyway; empty when one of those
// holds a value of the wrong kind.
std::optional<nlohmann::json> EconomyOf(const nlohmann::json& stats) {
    nlohmann::json economy = platform::DatabaseTree::Shown(platform::DatabaseTree::Stored(stats));
    // Not the same as the empty result below: a null or a plain value is still compared with the
    // new player's record.
    if (!economy.is_object()) {
        return economy;
    }
    for (const ClientField& field : ClientFields()) {
        if (const auto found = economy.find(std::string(field.name)); found != economy.end()) {
            if (!field.holds(*found)) {
                return std::nullopt;
            }
            // Once its kind is right the value no longer matters, so two records that differ only
            // here compare equal.
            economy.erase(found);
        }
    }
    if (const auto flags = economy.find("ProfileFlags"); flags != economy.end()) {
        // `list` refers into `economy`, so it must not be used after the erase. Flags may come as
        // an array or as an object, and all_of visits the values of either.
        const nlohmann::json& list = *flags;
        const bool allText = (list.is_array() || list.is_object()) &&
                             std::all_of(list.begin(), list.end(),
                                         [](const nlohmann::json& flag) { return flag.is_string(); });
        if (!allText) {
            return std::nullopt;
        }
        economy.erase(flags);
    }
    return economy;
}

// A write that replaces the whole record with `stats`: nothing, or a new player's record.
WriteRight WholeRecordRight(const nlohmann::json& stats) {
    if (stats.is_null()) {
        return WriteRight::WhileNoProfileStats;
    }
    // Worked out once, so NewPlayerStats has to give the same record on each call. It must also
    // pass the kind checks of EconomyOf, since two empty optionals compare equal.
    static const std::optional<nlohmann::json> newPlayer = EconomyOf(NewPlayerStats());
    return EconomyOf(stats) == newPlayer ? WriteRight::WhileNoProfileStats : WriteRight::Denied;
}

// `below` holds the keys after `ProfileStats`. {"ProfileFlags", "4"} with a text is allowed, while
// {"ProfileFlags"} with a whole list and {"Stages", "0", "Won"} are denied. A null has none of the
// accepted kinds, so removing a single field is denied too.
WriteRight ProfileStatsRight(const std::vector<std::string>& below, const nlohmann::json& value) {
    if (below.empty()) {
        return WholeRecordRight(value);
    }
    if (below.size() == 1 && IsClientField(below[0], value)) {
        return WriteRight::Allowed;
    }
    if (below.size() == 2 && below[0] == "ProfileFlags" && IsFlagIndex(below[1]) && value.is_string()) {
        return WriteRight::Allowed;
    }
    return WriteRight::Denied;
}

}  // namespace

bool AccessRules::IsIndexed(const DatabasePath& path, const DatabasePath& child) {
    const auto& keys = path.Keys();
    return std::any_of(Indexes().begin(), Indexes().end(), [&](const Index& index) {
        // The sizes are compared first because std::equal reads as many names from `place` as
        // there are keys.
        return index.place.size() == keys.size() &&
               std::equal(keys.begin(), keys.end(), index.place.begin(),
                          [](const std::string& key, std::string_view named) {
                              return named == "$uid" || named == key;
                          }) &&
               std::find(index.children.begin(), index.children.end(), child.Text()) != index.children.end();
    });
}

bool AccessRules::CanRead(const DatabasePath& path, std::string_view uid) {
    // The uid plays no part for these two, so signed-out callers may read them. The root is ruled
    // out before its first key is read.
    return IsOwnRecord(path, uid) ||
           (!path.IsRoot() && (path.Keys()[0] == kGameSettings || path.Keys()[0] == kRemoteConfig));
}

AccessRules::WriteRight AccessRules::CanWrite(const DatabasePath& path, std::string_view uid,
                                              const nlohmann::json& value) {
    if (!IsOwnRecord(path, uid)) {
        return WriteRight::Denied;
    }
    const auto& keys = path.Keys();
    // A value without `ProfileStats`, or one that is no object, counts as null here. It still gets
    // only the conditional right, because writing it would drop a stored economy.
    if (keys.size() == 2) {
        // The whole user record carries the economy with it.
        return WholeRecordRight(value.is_object() ? value.value(std::string(kProfileStats), nlohmann::json())
                                                  : nullptr);
    }
    // IsOwnRecord promises two keys and the case of exactly two is done, so a third one exists.
    if (keys[2] != kProfileStats) {
        return WriteRight::Allowed;
    }
    return ProfileStatsRight({keys.begin() + 3, keys.end()}, value);
}

DatabasePath AccessRules::ProfileStatsOf(std::string_view uid) {
    return *DatabasePath::Parse(std::string(kUsers) + "/" + std::string(uid) + "/" +
                                std::string(kProfileStats));
}

}  // namespace backend
