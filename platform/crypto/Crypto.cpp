/*
 * Wraps OpenSSL and adds a Base64 of its own. Most public methods are thin: they pick a direction,
 * digest or alphabet and call a shared helper, or go to OpenSSL directly. Nothing is kept between
 * calls, so their order does not matter. Refused input comes back as an empty optional, while a
 * failing random generator throws.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <memory>
#include <stdexcept>

namespace platform {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Serves both directions, which differ only in the `encrypt` flag. Nothing here checks the
// content: decrypting with a different key of the right size still returns bytes, just not the
// original ones.
std::optional<Bytes> AesCbc(ByteView key, ByteView iv, ByteView input, bool encrypt) {
    if (key.size() != Crypto::kAesKeySize || iv.size() != Crypto::kAesBlockSize ||
        input.size() % Crypto::kAesBlockSize != 0) {
        return std::nullopt;
    }
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                                      encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // Has to follow the init call, which sets up the context. With padding left on, 32 bytes would
    // encrypt to 48, and decryption would take the last bytes for padding.
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    // The spare block is room that OpenSSL may ask for while updating; the resize below cuts the
    // output to what was really written.
    Bytes output(input.size() + Crypto::kAesBlockSize);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

std::optional<Bytes> Pbkdf2(ByteView password, ByteView salt, int iterations, std::size_t length,
                            const EVP_MD* digest) {
    // Checked here so that both digests refuse the same input before OpenSSL is called.
    if (iterations <= 0 || length == 0) {
        return std::nullopt;
    }
    Bytes key(length);
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                          salt.data(), static_cast<int>(salt.size()), iterations, digest,
                          static_cast<int>(length), key.data()) != 1) {
        return std::nullopt;
    }
    return key;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kBase64UrlAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Packs up to three bytes into 24 bits and cuts them into 6-bit symbols. The single byte 0x4D
// becomes the group 0x4D0000, whose first two symbols are 19 and 16: "TQ", or "TQ==" with padding.
std::string Encode(ByteView data, const char* alphabet, bool pad) {
    std::string text;
    text.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const std::size_t remaining = data.size() - i;
        std::uint32_t group = static_cast<std::uint32_t>(data[i]) << 16;
        if (remaining > 1) {
            group |= static_cast<std::uint32_t>(data[i + 1]) << 8;
        }
        if (remaining > 2) {
            group |= data[i + 2];
        }
        // One byte left needs 2 symbols, two bytes need 3, a full group 4; the padding fills up to
        // 4.
        const std::size_t symbols = remaining >= 3 ? 4 : remaining + 1;
        for (std::size_t s = 0; s < symbols; ++s) {
            text.push_back(alphabet[(group >> (18 - 6 * s)) & 0x3F]);
        }
        if (pad) {
            text.append(4 - symbols, '=');
        }
    }
    return text;
}

int SymbolValue(char symbol, const char* alphabet) {
    // Stops at 64 so that the terminating zero of the alphabet never matches a zero character in
    // the text.
    for (int value = 0; value < 64; ++value) {
        if (alphabet[value] == symbol) {
            return value;
        }
    }
    return -1;
}

// Reverses Encode and accepts only what it could have produced. An empty text is valid and gives
// empty bytes, not an empty optional.
std::optional<Bytes> Decode(std::string_view text, const char* alphabet, bool padded) {
    if (padded) {
        if (text.size() % 4 != 0) {
            return std::nullopt;
        }
        std::size_t padding = 0;
        // Takes off two "=" at most; a third stays in the text and is refused as a character
        // outside the alphabet.
        while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
            ++padding;
        }
        text.remove_suffix(padding);
    }
    // A single symbol left over carries 6 bits, too few for a byte, so no input encodes to such a
    // length.
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    Bytes data;
    data.reserve(text.size() * 3 / 4);
    std::uint32_t group = 0;
    int bits = 0;
    for (char symbol : text) {
        const int value = SymbolValue(symbol, alphabet);
        if (value < 0) {
            return std::nullopt;
        }
        // Bits already written out stay in the upper part of `group` and are pushed off its top in
        // time; `bits` counts the low ones still waiting, at most 12 here.
        group = (group << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            data.push_back(static_cast<std::uint8_t>((group >> bits) & 0xFF));
        }
    }
    // Leftover bits must be zero, or two texts would decode to the same bytes.
    if ((group & ((1u << bits) - 1u)) != 0) {
        // "TQ" leaves four zero bits after 0x4D and passes; "TR" would give the same byte but
        // leaves 0001, so it ends here.
        return std::nullopt;
    }
    return data;
}

}  // namespace

std::optional<Bytes> Crypto::Pbkdf2Sha1(ByteView password, ByteView salt, int iterations,
                                        std::size_t length) {
    return Pbkdf2(password, salt, iterations, length, EVP_sha1());
}

std::optional<Bytes> Crypto::Pbkdf2Sha256(ByteView password, ByteView salt, int iterations,
                                          std::size_t length) {
    return Pbkdf2(password, salt, iterations, length, EVP_sha256());
}

std::optional<Bytes> Crypto::AesCbcEncrypt(ByteView key, ByteView iv, ByteView plain) {
    return AesCbc(key, iv, plain, true);
}

std::optional<Bytes> Crypto::AesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher) {
    return AesCbc(key, iv, cipher, false);
}

Bytes Crypto::HmacSha256(ByteView key, ByteView data) {
    // Sized for the largest digest OpenSSL has, then cut to the length HMAC reports.
    Bytes mac(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), mac.data(),
         &length);
    mac.resize(length);
    return mac;
}

Bytes Crypto::Sha256(ByteView data) {
    Bytes digest(SHA256_DIGEST_LENGTH);
    SHA256(data.data(), data.size(), digest.data());
    return digest;
}

bool Crypto::ConstantTimeEquals(ByteView a, ByteView b) {
    // The sizes must be compared first, because CRYPTO_memcmp reads a.size() bytes from both
    // inputs.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Crypto::Base64Encode(ByteView data) {
    return Encode(data, kBase64Alphabet, true);
}
std::optional<Bytes> Crypto::Base64Decode(std::string_view text) {
    return Decode(text, kBase64Alphabet, true);
}
std::string Crypto::Base64UrlEncode(ByteView data) {
    return Encode(data, kBase64UrlAlphabet, false);
}
std::optional<Bytes> Crypto::Base64UrlDecode(std::string_view text) {
    return Decode(text, kBase64UrlAlphabet, false);
}

Bytes Crypto::RandomBytes(std::size_t count) {
    Bytes bytes(count);
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        // Without the system generator nothing secret can be made; carrying on would be worse.
        throw std::runtime_error("the system's secure random generator failed");
    }
    return bytes;
}

std::string Crypto::ToHex(ByteView data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(data.size() * 2);
    for (std::uint8_t byte : data) {
        // The high half of the byte goes first: 0x4D gives "4d".
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

}  // namespace platform
