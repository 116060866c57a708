#pragma once
// Who may read and write where. The uid is always the subject of a verified ID token (empty when the
// caller has none); nothing a client sends in a path or a body can widen it.
//   Users/{uid}/...    read and write by that user only, except its economy below
//   Users/{uid}/ProfileStats
//                      the economy, which the cloud functions change; the user writes only
//                      "CurrentDeviceID" (text), "ActiveTutorialStage" (a whole number),
//                      "ProfileFlags/<index>" (text) and "FinishedCreatingAccount" (true or false),
//                      and the whole record only while none is stored, only with a new player's values
//   GameSettings/...   read by anyone, written by nobody (the backend seeds it from content)
//   RemoteConfig/...   the same: the older remote configuration, which the game reads signed out
//   anything else      refused, the root and "Users" itself included
// and which children a reader may order a place by (the index the cloud's rules call ".indexOn"):
//   Users/{uid}/ProfileStats/Stages   by each field of a stage's record

#include <string_view>

#include <nlohmann/json.hpp>

#include "backend/DatabasePath.h"

namespace backend {

class AccessRules {
public:
    enum class WriteRight {
        Denied,
        Allowed,
        WhileNoProfileStats,  // it replaces the user's `ProfileStats`: only while none is stored
    };

    static bool CanRead(const DatabasePath& path, std::string_view uid);
    // The right of writing `value` (null removes) at `path`.
    static WriteRight CanWrite(const DatabasePath& path, std::string_view uid, const nlohmann::json& value);
    static bool IsIndexed(const DatabasePath& path, const DatabasePath& child);
    // "Users/<uid>/ProfileStats", the record whose whole writes need WhileNoProfileStats; `uid` is one
    // valid key.
    static DatabasePath ProfileStatsOf(std::string_view uid);

    static constexpr std::string_view kUsers = "Users";
    static constexpr std::string_view kProfileStats = "ProfileStats";
    static constexpr std::string_view kGameSettings = "GameSettings";
    static constexpr std::string_view kRemoteConfig = "RemoteConfig";
};

}  // namespace backend
