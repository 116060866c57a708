#include "backend/AccessRules.h"

namespace backend {
namespace {

bool IsOwnRecord(const DatabasePath& path, std::string_view uid) {
    const auto& keys = path.Keys();
    return !uid.empty() && keys.size() >= 2 && keys[0] == AccessRules::kUsers && keys[1] == uid;
}

}  // namespace

bool AccessRules::CanRead(const DatabasePath& path, std::string_view uid) {
    return IsOwnRecord(path, uid) || (!path.IsRoot() && path.Keys()[0] == kGameSettings);
}

bool AccessRules::CanWrite(const DatabasePath& path, std::string_view uid) {
    return IsOwnRecord(path, uid);
}

}  // namespace backend
