#pragma once
// A text turned into Base64 cipher text and back under one fixed key and initialisation vector: the
// form in which the legacy remote configuration keeps its copy on the device.
//
// The key derives from a pass phrase and a salt (PBKDF2 with HMAC-SHA1, 1000 iterations, 32 bytes);
// AES-256-CBC runs with zero padding. The pass phrase, salt and vector are settings of the build, in
// a settings file: a copy can only be read with the values it was written with, so a build that must
// read an earlier build's copies takes over that build's file. Main thread only.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Brackwyn::Common {

// The text a cipher operation gives, or why there is none.
struct CipherResult {
    std::optional<std::string> text;
    std::string error;  // set when there is no text

    explicit operator bool() const { return text.has_value(); }
};

class Encryption {
public:
    // Reads {"PasswordHash": text, "SaltKey": ASCII text, "VIKey": 16 ASCII characters} and derives
    // the key. A missing or malformed file is logged with the file and the field and gives false;
    // the values loaded before stay in use.
    static bool LoadSettings(const std::filesystem::path& path);

    // Base64 of the cipher bytes of the UTF-8 text, padded with zero bytes to whole 16-byte blocks
    // (text that fills its last block gets no padding, so no text gives no cipher text).
    static CipherResult Encrypt(std::string_view plainText);
    // The plain text, with every trailing zero byte removed (they were the padding). An error for
    // text that is not Base64 or not whole blocks; other values than the ones it was made with give
    // unreadable text, not an error.
    static CipherResult Decrypt(std::string_view encryptedText);
};

}  // namespace Brackwyn::Common
