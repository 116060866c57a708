/*
 * Turns a signed-in user into a signed token and a presented token back into its holder. Issue and
 * Check share the secret, the issuer text and the claim names, so a claim changed in one must
 * change in the other. No issued token is stored here: Check decides by signature, claims and
 * expiry alone.
 */
#include "backend/IdTokens.h"

#include "backend/JsonFields.h"
#include "platform/crypto/SignedToken.h"

namespace backend {

IdTokens::IdTokens(platform::Bytes secret, std::string projectId, WallClock clock)
    : secret_(std::move(secret)), projectId_(std::move(projectId)), clock_(std::move(clock)) {}

std::string IdTokens::Issuer() const {
    return "local-backend/securetoken/" + projectId_;
}

std::string IdTokens::Issue(std::string_view uid, std::string_view signInProvider,
                            std::int64_t authTime) const {
    const std::int64_t now = NowSeconds();
    const nlohmann::json claims = {
        {"iss", Issuer()},
        {"aud", projectId_},
        {"sub", uid},
        {"user_id", uid},
        {"iat", now},
        {"exp", now + kLifetimeSeconds},
        {"auth_time", authTime},
        {"firebase", {{"sign_in_provider", signInProvider}}},
    };
    return platform::SignedToken::Sign(claims, secret_);
}

TokenCheck IdTokens::Check(std::string_view token) const {
    const std::optional<nlohmann::json> claims = platform::SignedToken::Verify(token, secret_);
    if (!claims) {
        return {};
    }
    const std::optional<std::int64_t> expiresAt = IntegerField(*claims, "exp");
    const std::optional<std::int64_t> authTime = IntegerField(*claims, "auth_time");
    const nlohmann::json provider = claims->value("firebase", nlohmann::json());
    // The zeros only fill the holder for now; the test below refuses a token in which either time
    // is absent.
    TokenHolder holder{TextField(*claims, "sub"), TextField(provider, "sign_in_provider"),
                       authTime.value_or(0), expiresAt.value_or(0)};
    if (TextField(*claims, "iss") != Issuer() || TextField(*claims, "aud") != projectId_ ||
        holder.uid.empty() || !expiresAt || !authTime || holder.signInProvider.empty()) {
        return {};
    }
    // Expiry comes last, so Expired is reported only for a token that is right in everything else.
    // The expiry second itself counts as expired: issued at 1000, a token carries 4600 and passes
    // until 4599.
    if (holder.expiresAt <= NowSeconds()) {
        return {TokenCheck::Status::Expired, {}};
    }
    return {TokenCheck::Status::Valid, std::move(holder)};
}

}  // namespace backend
