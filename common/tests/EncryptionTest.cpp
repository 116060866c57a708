// Known answers made with the openssl command line: the key by
//   openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt pass:TestPassPhrase-23-chars
//       -kdfopt salt:'TestSaltKey-22-chars!!' -kdfopt iter:1000 PBKDF2
// and each text, padded with zero bytes by hand, by
//   printf 'hello\0\0\0\0\0\0\0\0\0\0\0' | openssl enc -aes-256-cbc -nopad -K <key>
//       -iv 5465737456494b657931364279746573 | base64

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/Encryption.h"
#include "engine/core/Log.h"

namespace Brackwyn::Common {
namespace {

constexpr const char* kTestSettings =
    R"({"PasswordHash": "TestPassPhrase-23-chars", "SaltKey": "TestSaltKey-22-chars!!", "VIKey": "TestVIKey16Bytes"})";

class EncryptionTest : public ::testing::Test {
protected:
    EncryptionTest() {
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(Encryption::LoadSettings(WriteSettings("test.json", kTestSettings)));
    }
    ~EncryptionTest() override { std::filesystem::remove_all(folder); }

    std::filesystem::path WriteSettings(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("common-encryption-" + std::to_string(::getpid()));
};

TEST_F(EncryptionTest, MatchesKnownAnswersOfEveryBlockSize) {
    const struct {
        std::string plain;
        std::string cipher;
    } cases[] = {
        {"", ""},
        {"hello", "OoB2f9wfO8rN1DIkDtiJjA=="},
        {"sixteen byte msg", "jlZ3AMTea3FRF5gJW8XYjQ=="},                       // a whole block: no padding
        {"seventeen bytes!!", "6GRN7bzDYrnqBOKRBfhtUDVonsZrgYQDi7fdi/O8TjQ="},  // one byte into the next
        {"مرحبا بالعالم", "IcTSROzXkcfjPa44Pd2xDslZn5uIqhsGzMs2yReNdMU="},      // 25 bytes of UTF-8
    };
    for (const auto& c : cases) {
        const CipherResult encrypted = Encryption::Encrypt(c.plain);
        ASSERT_TRUE(encrypted) << encrypted.error;
        EXPECT_EQ(*encrypted.text, c.cipher) << c.plain;
        const CipherResult decrypted = Encryption::Decrypt(c.cipher);
        ASSERT_TRUE(decrypted) << decrypted.error;
        EXPECT_EQ(*decrypted.text, c.plain);
    }
}

TEST_F(EncryptionTest, TrailingZeroCharactersAreLostInTheRoundTrip) {
    const std::string withZeros("ab\0c\0\0", 6);
    EXPECT_EQ(*Encryption::Decrypt(*Encryption::Encrypt(withZeros).text).text, std::string("ab\0c", 4));
}

TEST_F(EncryptionTest, BadCipherTextIsAnErrorAndOtherValuesGiveOtherText) {
    for (const char* bad : {"not base64!", "Zm9v", "OoB2f9wfO8rN1DIkDtiJ"}) {
        const CipherResult result = Encryption::Decrypt(bad);
        EXPECT_FALSE(result) << bad;
        EXPECT_FALSE(result.error.empty());
    }
    ASSERT_TRUE(Encryption::LoadSettings(WriteSettings(
        "other.json",
        R"({"PasswordHash": "another pass phrase", "SaltKey": "another salt", "VIKey": "another 16 bytes"})")));
    const CipherResult other = Encryption::Decrypt("OoB2f9wfO8rN1DIkDtiJjA==");
    ASSERT_TRUE(other);
    EXPECT_NE(*other.text, "hello");
}

TEST_F(EncryptionTest, MissingOrMalformedSettingsAreNamedAndKeepTheLoadedValues) {
    const struct {
        std::string text;  // empty: no file at all
        std::string problem;
    } cases[] = {
        {"", "cannot be read"},
        {R"({"PasswordHash": "p", "SaltKey": "s")", "not a JSON object"},
        {R"(["PasswordHash"])", "not a JSON object"},
        {R"({"SaltKey": "s", "VIKey": "0123456789abcdef"})", "\"PasswordHash\" must be a text"},
        {R"({"PasswordHash": "p", "SaltKey": 7, "VIKey": "0123456789abcdef"})", "\"SaltKey\" must be a text"},
        {R"({"PasswordHash": "p", "SaltKey": "sälz", "VIKey": "0123456789abcdef"})",
         "\"SaltKey\" must be ASCII"},
        {R"({"PasswordHash": "p", "SaltKey": "s", "VIKey": "0123456789abcde"})",
         "\"VIKey\" must be 16 ASCII"},
        {R"({"PasswordHash": "p", "SaltKey": "s", "VIKey": ""})", "\"VIKey\" must be a text"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        const std::filesystem::path path =
            c.text.empty() ? folder / "missing.json" : WriteSettings("bad.json", c.text);
        EXPECT_FALSE(Encryption::LoadSettings(path)) << c.text;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, path.string() + ": ")) << c.text;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.problem)) << c.text;
    }
    EXPECT_EQ(*Encryption::Encrypt("hello").text, "OoB2f9wfO8rN1DIkDtiJjA==");
}

TEST_F(EncryptionTest, TheShippedSettingsLoad) {
    EXPECT_TRUE(Encryption::LoadSettings(std::filesystem::path(BRACKWYN_SOURCE_DIR) /
                                         "content/settings/cipher.json"));
    EXPECT_EQ(*Encryption::Decrypt(*Encryption::Encrypt("مرحبا").text).text, "مرحبا");
}

}  // namespace
}  // namespace Brackwyn::Common
