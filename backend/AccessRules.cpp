#include "backend/AccessRules.h"

#include <algorithm>
#include <vector>

namespace backend {
namespace {

bool IsOwnRecord(const DatabasePath& path, std::string_view uid) {
    const auto& keys = path.Keys();
    return !uid.empty() && keys.size() >= 2 && keys[0] == AccessRules::kUsers && keys[1] == uid;
}

struct Index {
    std::vector<std::string_view> place;  // "$uid" stands for any key
    std::vector<std::string_view> children;
};

const std::vector<Index>& Indexes() {
    static const std::vector<Index> indexes = {
        {{AccessRules::kUsers, "$uid", "ProfileStats", "Stages"},
         {"ID", "HighestWave", "Attempts", "Wins", "Losses", "Won"}},
    };
    return indexes;
}

}  // namespace

bool AccessRules::IsIndexed(const DatabasePath& path, const DatabasePath& child) {
    const auto& keys = path.Keys();
    return std::any_of(Indexes().begin(), Indexes().end(), [&](const Index& index) {
        return index.place.size() == keys.size() &&
               std::equal(keys.begin(), keys.end(), index.place.begin(),
                          [](const std::string& key, std::string_view named) {
                              return named == "$uid" || named == key;
                          }) &&
               std::find(index.children.begin(), index.children.end(), child.Text()) != index.children.end();
    });
}

bool AccessRules::CanRead(const DatabasePath& path, std::string_view uid) {
    return IsOwnRecord(path, uid) ||
           (!path.IsRoot() && (path.Keys()[0] == kGameSettings || path.Keys()[0] == kRemoteConfig));
}

bool AccessRules::CanWrite(const DatabasePath& path, std::string_view uid) {
    return IsOwnRecord(path, uid);
}

}  // namespace backend
