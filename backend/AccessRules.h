#pragma once
// Who may read and write where. The uid is always the subject of a verified ID token (empty when the
// caller has none); nothing a client sends in a path or a body can widen it.
//   Users/{uid}/...    read and write by that user only
//   GameSettings/...   read by anyone, written by nobody (the backend seeds it from content)
//   RemoteConfig/...   the same: the older remote configuration, which the game reads signed out
//   anything else      refused, the root and "Users" itself included
// and which children a reader may order a place by (the index the cloud's rules call ".indexOn"):
//   Users/{uid}/ProfileStats/Stages   by each field of a stage's record

#include <string_view>

#include "backend/DatabasePath.h"

namespace backend {

class AccessRules {
public:
    static bool CanRead(const DatabasePath& path, std::string_view uid);
    static bool CanWrite(const DatabasePath& path, std::string_view uid);
    static bool IsIndexed(const DatabasePath& path, const DatabasePath& child);

    static constexpr std::string_view kUsers = "Users";
    static constexpr std::string_view kGameSettings = "GameSettings";
    static constexpr std::string_view kRemoteConfig = "RemoteConfig";
};

}  // namespace backend
