/*
 * Derives a salted hash for storage and checks a password against a stored one. Make writes the
 * scheme, iteration count, salt and hash into one text; Matches splits that text and repeats the
 * derivation with the stored parameters, so a record is checked at the cost it was made with.
 */
#include "backend/PasswordHash.h"

#include <charconv>
#include <optional>

#include "backend/SplitText.h"
#include "platform/crypto/Crypto.h"

namespace backend {
namespace {

using platform::Crypto;

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

}  // namespace

std::string PasswordHash::Make(std::string_view password, int iterations) {
    const platform::Bytes salt = Crypto::RandomBytes(kSaltBytes);
    const platform::Bytes hash =
        *Crypto::Pbkdf2Sha256(platform::AsBytes(password), salt, iterations, kHashBytes);
    // '$' can separate the fields because the Base64 alphabet doesn't contain it.
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + Crypto::Base64Encode(salt) + "$" +
           Crypto::Base64Encode(hash);
}

bool PasswordHash::Matches(std::string_view stored, std::string_view password) {
    const std::vector<std::string_view> fields = SplitText(stored, '$');
    int iterations = 0;
    if (fields.size() != 4 || fields[0] != kScheme ||
        std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), iterations).ec !=
            std::errc()) {
        return false;
    }
    const std::optional<platform::Bytes> salt = Crypto::Base64Decode(fields[2]);
    const std::optional<platform::Bytes> hash = Crypto::Base64Decode(fields[3]);
    // An empty hash would leave nothing to tell passwords apart, so it is refused before the
    // derivation.
    if (!salt || !hash || hash->empty()) {
        return false;
    }
    const std::optional<platform::Bytes> candidate =
        Crypto::Pbkdf2Sha256(platform::AsBytes(password), *salt, iterations, hash->size());
    // A comparison in constant time doesn't reveal through its duration how many bytes matched.
    return candidate && Crypto::ConstantTimeEquals(*candidate, *hash);
}

}  // namespace backend
