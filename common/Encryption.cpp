/*
 * Encrypts and decrypts short texts with one process-wide key. LoadSettings has to succeed first:
 * it reads the JSON settings, derives the key and stores it with the vector in a static holder
 * that Encrypt and Decrypt both read. Encrypt pads, encrypts and encodes as Base64; Decrypt undoes
 * these steps in reverse order. Problems found along the way come back as a text in the result or
 * go to the log.
 */
#include "common/Encryption.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/crypto/Crypto.h"

namespace Brackwyn::Common {
namespace {

// Part of the key derivation: another count gives another key, and texts written before can no
// longer be read.
constexpr int kKeyIterations = 1000;

struct CipherKey {
    platform::Bytes key;
    platform::Bytes iv;
};

// Empty until LoadSettings first succeeds, which is how the cipher calls tell that no key is
// there. Nothing locks it, hence the single-thread rule.
std::optional<CipherKey>& LoadedKey() {
    static std::optional<CipherKey> key;
    return key;
}

bool IsAscii(std::string_view text) {
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the comparison
        // without the cast.
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The named text field, or a description of what is wrong with it.
std::optional<std::string> TextField(const nlohmann::json& settings, const char* field,
                                     std::string& problem) {
    const auto found = settings.find(field);
    // The order matters: the iterator may be read only once it is known not to be the end, and get
    // only once the value is known to be a string.
    if (found == settings.end() || !found->is_string() || found->get<std::string>().empty()) {
        problem = std::string("\"") + field + "\" must be a text that is not empty";
        return std::nullopt;
    }
    return found->get<std::string>();
}

// The key and vector the file describes, or the problem with it.
std::optional<CipherKey> ReadKey(const std::filesystem::path& path, std::string& problem) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        problem = "the file cannot be read";
        return std::nullopt;
    }
    // The false argument turns exceptions off, so malformed JSON arrives as a discarded value and
    // is reported like the other problems.
    const nlohmann::json settings = nlohmann::json::parse(file, nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) {
        problem = "the file is not a JSON object";
        return std::nullopt;
    }
    const std::optional<std::string> password = TextField(settings, "PasswordHash", problem);
    // Each field is read only if the one before it was found, so the problem text names the first
    // bad field and an empty vector stands for a failure of any of the three.
    const std::optional<std::string> salt = password ? TextField(settings, "SaltKey", problem) : std::nullopt;
    const std::optional<std::string> vector = salt ? TextField(settings, "VIKey", problem) : std::nullopt;
    if (!vector) {
        return std::nullopt;
    }
    if (!IsAscii(*salt)) {
        problem = "\"SaltKey\" must be ASCII";
        return std::nullopt;
    }
    // The ASCII test makes one byte equal one character, so size() counts characters here and the
    // vector fills exactly one cipher block.
    if (!IsAscii(*vector) || vector->size() != platform::Crypto::kAesBlockSize) {
        problem = "\"VIKey\" must be 16 ASCII characters";
        return std::nullopt;
    }
    std::optional<platform::Bytes> key =
        platform::Crypto::Pbkdf2Sha1(platform::AsBytes(*password), platform::AsBytes(*salt), kKeyIterations,
                                     platform::Crypto::kAesKeySize);
    const platform::ByteView iv = platform::AsBytes(*vector);
    return CipherKey{std::move(*key), platform::Bytes(iv.begin(), iv.end())};
}

CipherResult Failure(std::string error) {
    return CipherResult{std::nullopt, std::move(error)};
}

}  // namespace

bool Encryption::LoadSettings(const std::filesystem::path& path) {
    std::string problem;
    std::optional<CipherKey> key = ReadKey(path, problem);
    if (!key) {
        engine::Log::Error("[Encryption]::LoadSettings : " + path.string() + ": " + problem);
        return false;
    }
    // Reached only with a complete key, so a failed reload leaves the earlier one in place.
    LoadedKey() = std::move(key);
    return true;
}

CipherResult Encryption::Encrypt(std::string_view plainText) {
    const std::optional<CipherKey>& key = LoadedKey();
    if (!key) {
        return Failure("the cipher settings are not loaded");
    }
    platform::Bytes padded(plainText.begin(), plainText.end());
    // A text of 20 bytes has 4 in its last block and gets 12 zeros, making 32.
    const std::size_t partial = padded.size() % platform::Crypto::kAesBlockSize;
    if (partial != 0) {
        padded.resize(padded.size() + platform::Crypto::kAesBlockSize - partial, 0);
    }
    const std::optional<platform::Bytes> cipher = platform::Crypto::AesCbcEncrypt(key->key, key->iv, padded);
    return CipherResult{platform::Crypto::Base64Encode(*cipher), {}};
}

CipherResult Encryption::Decrypt(std::string_view encryptedText) {
    const std::optional<CipherKey>& key = LoadedKey();
    if (!key) {
        return Failure("the cipher settings are not loaded");
    }
    const std::optional<platform::Bytes> cipher = platform::Crypto::Base64Decode(encryptedText);
    if (!cipher) {
        return Failure("the cipher text is not valid Base64");
    }
    // CBC works on whole blocks only. Empty input passes this test as zero blocks.
    if (cipher->size() % platform::Crypto::kAesBlockSize != 0) {
        return Failure("the cipher text is not a whole number of 16-byte blocks");
    }
    const std::optional<platform::Bytes> plain = platform::Crypto::AesCbcDecrypt(key->key, key->iv, *cipher);
    std::string text = platform::AsText(*plain);
    // If the text is all zeros or empty, the search gives npos, and adding 1 wraps to 0, so
    // everything is erased. Zero bytes that ended the original text are lost with the padding.
    text.erase(text.find_last_not_of('\0') + 1);
    return CipherResult{std::move(text), {}};
}

}  // namespace Brackwyn::Common
