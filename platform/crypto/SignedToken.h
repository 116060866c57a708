#pragma once
// Compact JSON Web Tokens signed with HMAC-SHA256 ("HS256"): the backend's ID tokens and the sign-in
// stand-ins' provider credentials. Expiry and audience are the reader's to judge; this only seals.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/crypto/Crypto.h"

namespace platform {

class SignedToken {
public:
    // `claims` must be a JSON object.
    static std::string Sign(const nlohmann::json& claims, ByteView secret);
    // The claims of a token whose header names HS256 and whose signature matches `secret`; empty
    // for anything else, including a token signed with another algorithm.
    static std::optional<nlohmann::json> Verify(std::string_view token, ByteView secret);
    // The claims without checking the signature: only for a holder reading its own token's expiry.
    static std::optional<nlohmann::json> ReadClaims(std::string_view token);
};

}  // namespace platform
