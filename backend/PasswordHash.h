#pragma once
// Stored passwords: PBKDF2-HMAC-SHA256 with a random salt, kept as
// "pbkdf2-sha256$<iterations>$<salt>$<hash>" (Base64), so that raising the iteration count later
// leaves existing hashes readable.

#include <string>
#include <string_view>

namespace backend {

class PasswordHash {
public:
    static std::string Make(std::string_view password, int iterations);
    // False for a wrong password and for a stored text that is not a hash of this form.
    static bool Matches(std::string_view stored, std::string_view password);
};

}  // namespace backend
