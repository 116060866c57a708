#pragma once
// The ID tokens the backend hands out and checks: HS256 tokens signed with the installation's
// secret, naming the project as audience and the user as subject, valid for an hour.

#include <cstdint>
#include <string>
#include <string_view>

#include "backend/WallClock.h"
#include "platform/crypto/Crypto.h"

namespace backend {

struct TokenHolder {
    std::string uid;
    std::string signInProvider;  // "anonymous", "password" or a provider id
    std::int64_t authTime = 0;   // seconds since 1970 UTC of the sign-in the token stems from
    std::int64_t expiresAt = 0;  // seconds since 1970 UTC
};

struct TokenCheck {
    enum class Status { Valid, Invalid, Expired };
    Status status = Status::Invalid;
    TokenHolder holder;  // set when valid
};

class IdTokens {
public:
    static constexpr std::int64_t kLifetimeSeconds = 3600;

    IdTokens(platform::Bytes secret, std::string projectId, WallClock clock);

    std::string Issue(std::string_view uid, std::string_view signInProvider, std::int64_t authTime) const;
    TokenCheck Check(std::string_view token) const;
    std::int64_t NowSeconds() const { return clock_() / 1000; }

private:
    std::string Issuer() const;

    platform::Bytes secret_;
    std::string projectId_;
    WallClock clock_;
};

}  // namespace backend
