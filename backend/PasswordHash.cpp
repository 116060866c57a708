#include "backend/PasswordHash.h"

#include <charconv>
#include <optional>
#include <vector>

#include "platform/crypto/Crypto.h"

namespace backend {
namespace {

using platform::Crypto;

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('$', start);
        fields.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

}  // namespace

std::string PasswordHash::Make(std::string_view password, int iterations) {
    const platform::Bytes salt = Crypto::RandomBytes(kSaltBytes);
    const platform::Bytes hash = *Crypto::Pbkdf2Sha256(platform::AsBytes(password), salt, iterations, kHashBytes);
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + Crypto::Base64Encode(salt) + "$" +
           Crypto::Base64Encode(hash);
}

bool PasswordHash::Matches(std::string_view stored, std::string_view password) {
    const std::vector<std::string_view> fields = SplitFields(stored);
    int iterations = 0;
    if (fields.size() != 4 || fields[0] != kScheme ||
        std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), iterations).ec != std::errc()) {
        return false;
    }
    const std::optional<platform::Bytes> salt = Crypto::Base64Decode(fields[2]);
    const std::optional<platform::Bytes> hash = Crypto::Base64Decode(fields[3]);
    if (!salt || !hash || hash->empty()) {
        return false;
    }
    const std::optional<platform::Bytes> candidate =
        Crypto::Pbkdf2Sha256(platform::AsBytes(password), *salt, iterations, hash->size());
    return candidate && Crypto::ConstantTimeEquals(*candidate, *hash);
}

}  // namespace backend
