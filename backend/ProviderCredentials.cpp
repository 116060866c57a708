/*
 * Maps a sign-in provider to the request field that carries its credential, and turns a credential
 * into the identity it proves. Verify tests the signature first and then the claims, and a refusal
 * is an empty result that doesn't tell which test failed.
 */
#include "backend/ProviderCredentials.h"

#include <array>
#include <utility>

#include "backend/JsonFields.h"
#include "platform/crypto/SignedToken.h"

namespace backend {

std::optional<std::string_view> ProviderCredentials::CredentialField(std::string_view providerId) {
    // The views point at string literals, so a result stays valid for the whole run. Ids are
    // compared whole: "apple.com" doesn't match "gamecenter.apple.com".
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kFields = {{
        {"playgames.google.com", "serverAuthCode"},
        {"facebook.com", "access_token"},
        {"gamecenter.apple.com", "id_token"},
        {"apple.com", "id_token"},
        {"google.com", "id_token"},
    }};
    for (const auto& [provider, field] : kFields) {
        if (provider == providerId) {
            return field;
        }
    }
    return std::nullopt;
}

std::optional<FederatedIdentity> ProviderCredentials::Verify(std::string_view providerId,
                                                             std::string_view credential,
                                                             std::int64_t nowSeconds) const {
    const std::optional<nlohmann::json> claims = platform::SignedToken::Verify(credential, secret_);
    if (!claims) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> expiresAt = IntegerField(*claims, "exp");
    // One secret covers all the providers, so the issuer must equal the requested one; otherwise a
    // credential for one provider would pass for another. A credential expiring at 1000 is refused
    // from 1000 on.
    if (TextField(*claims, "iss") != providerId || TextField(*claims, "sub").empty() || !expiresAt ||
        *expiresAt <= nowSeconds) {
        return std::nullopt;
    }
    // Name and e-mail are optional claims and come back empty when absent.
    return FederatedIdentity{TextField(*claims, "sub"), TextField(*claims, "name"),
                             TextField(*claims, "email")};
}

}  // namespace backend
