/*
 * Signs JSON claims into a three-part text token and checks such tokens. Sign encodes header and
 * claims, joins them with a dot and appends an HMAC-SHA256 of that text; Verify splits the token
 * and recomputes the HMAC before it parses any JSON. ReadClaims shares the splitting and decoding
 * but needs no secret.
 */
#include "platform/crypto/SignedToken.h"

namespace platform {
namespace {

constexpr std::string_view kHeader = R"({"alg":"HS256","typ":"JWT"})";

struct Parts {
    std::string_view header;
    std::string_view claims;
    std::string_view signature;
    std::string_view signedText;  // header and claims with the dot between them
};

// Requires exactly two dots. For "a.b.c" they sit at 1 and 3, so the signed text is "a.b". The
// parts are views into `token`, which must outlive them.
std::optional<Parts> Split(std::string_view token) {
    const std::size_t first = token.find('.');
    const std::size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    return Parts{token.substr(0, first), token.substr(first + 1, second - first - 1),
                 token.substr(second + 1), token.substr(0, second)};
}

std::optional<nlohmann::json> DecodeObject(std::string_view encoded) {
    const std::optional<Bytes> bytes = Crypto::Base64UrlDecode(encoded);
    if (!bytes) {
        return std::nullopt;
    }
    // Parsing without exceptions turns bad JSON into a value that fails the object test.
    nlohmann::json value = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!value.is_object()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string SignedToken::Sign(const nlohmann::json& claims, ByteView secret) {
    // Invalid UTF-8 in a claim is replaced; by default dump would throw on it.
    const std::string payload = claims.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::string signedText =
        Crypto::Base64UrlEncode(AsBytes(kHeader)) + "." + Crypto::Base64UrlEncode(AsBytes(payload));
    return signedText + "." + Crypto::Base64UrlEncode(Crypto::HmacSha256(secret, AsBytes(signedText)));
}

// Returns the claims as they stand, without judging them: an expiry time, say, is left to the
// caller.
std::optional<nlohmann::json> SignedToken::Verify(std::string_view token, ByteView secret) {
    const std::optional<Parts> parts = Split(token);
    if (!parts) {
        return std::nullopt;
    }
    const std::optional<Bytes> signature = Crypto::Base64UrlDecode(parts->signature);
    if (!signature ||
        !Crypto::ConstantTimeEquals(*signature, Crypto::HmacSha256(secret, AsBytes(parts->signedText)))) {
        return std::nullopt;
    }
    // The algorithm is fixed here: a header naming anything else is refused, never followed.
    const std::optional<nlohmann::json> header = DecodeObject(parts->header);
    // The contains test must precede the lookup, since the header is const and may lack the field.
    if (!header || !header->contains("alg") || (*header)["alg"] != "HS256") {
        return std::nullopt;
    }
    return DecodeObject(parts->claims);
}

// Ignores header and signature, so the result does not show who made the token; use Verify where
// that matters.
std::optional<nlohmann::json> SignedToken::ReadClaims(std::string_view token) {
    const std::optional<Parts> parts = Split(token);
    return parts ? DecodeObject(parts->claims) : std::nullopt;
}

}  // namespace platform
