#pragma once
// Cryptographic primitives on OpenSSL: key derivation, AES-256-CBC without padding, HMAC and hashes,
// Base64 and random bytes. Every operation that can be handed bad input says so by returning empty.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string AsText(ByteView bytes) {
    return {bytes.begin(), bytes.end()};
}

class Crypto {
public:
    static constexpr std::size_t kAesKeySize = 32;
    static constexpr std::size_t kAesBlockSize = 16;

    // PBKDF2 with HMAC-SHA1; empty when `iterations` or `length` is not positive.
    static std::optional<Bytes> Pbkdf2Sha1(ByteView password, ByteView salt, int iterations,
                                           std::size_t length);
    // The same with HMAC-SHA256, for stored password hashes.
    static std::optional<Bytes> Pbkdf2Sha256(ByteView password, ByteView salt, int iterations,
                                             std::size_t length);

    // AES-256 in CBC mode with no padding: the key is 32 bytes, the IV 16, and the data a whole number
    // of 16-byte blocks. Empty when any of these does not hold.
    static std::optional<Bytes> AesCbcEncrypt(ByteView key, ByteView iv, ByteView plain);
    static std::optional<Bytes> AesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher);

    static Bytes HmacSha256(ByteView key, ByteView data);
    static Bytes Sha256(ByteView data);
    // Compares in time that does not depend on where the inputs differ.
    static bool ConstantTimeEquals(ByteView a, ByteView b);

    static std::string Base64Encode(ByteView data);
    // Strict: empty on any character outside the alphabet or a wrong length or padding.
    static std::optional<Bytes> Base64Decode(std::string_view text);
    // The URL-safe alphabet without padding, as signed tokens use it.
    static std::string Base64UrlEncode(ByteView data);
    static std::optional<Bytes> Base64UrlDecode(std::string_view text);

    // Bytes from the operating system's secure generator.
    static Bytes RandomBytes(std::size_t count);
    static std::string ToHex(ByteView data);
};

}  // namespace platform
