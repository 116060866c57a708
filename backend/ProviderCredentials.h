#pragma once
// Checks the credentials that the platform's sign-in stand-ins issue in place of the real providers'
// proofs. A credential is an HS256 token signed with the stand-in secret shared by both sides, with
// the claims {"iss": <provider id>, "sub": <the player's id at the provider>, "exp": <seconds>,
// "name"?: <display name>, "email"?: <e-mail>}. It travels in the provider's own credential field of
// the sign-in request ("serverAuthCode", "access_token" or "id_token").

#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Crypto.h"

namespace backend {

struct FederatedIdentity {
    std::string federatedId;
    std::string displayName;
    std::string email;
};

class ProviderCredentials {
public:
    explicit ProviderCredentials(platform::Bytes secret) : secret_(std::move(secret)) {}

    // The name of the credential field for a provider id; empty for a provider the backend does not know.
    static std::optional<std::string_view> CredentialField(std::string_view providerId);
    // The identity a credential proves for `providerId` at `nowSeconds`; empty when it does not verify.
    std::optional<FederatedIdentity> Verify(std::string_view providerId, std::string_view credential,
                                            std::int64_t nowSeconds) const;

private:
    platform::Bytes secret_;
};

}  // namespace backend
