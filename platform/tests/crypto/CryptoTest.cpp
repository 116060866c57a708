// Known answers below were made with the openssl command line and base64(1).

#include <gtest/gtest.h>

#include "platform/crypto/Crypto.h"

namespace platform {
namespace {

// Reads two digits at a time, so "0f0e" gives the bytes 15 and 14. An odd last digit is dropped,
// and a pair that does not start with a hex digit makes std::stoi throw.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

TEST(CryptoTest, KnownAnswers) {
    // openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt pass:password -kdfopt salt:salt -kdfopt iter:2
    // PBKDF2
    EXPECT_EQ(Crypto::ToHex(*Crypto::Pbkdf2Sha1(AsBytes("password"), AsBytes("salt"), 2, 32)),
              "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957cae93136266537a8d7bf4b76");
    // The same with -kdfopt digest:SHA256
    EXPECT_EQ(Crypto::ToHex(*Crypto::Pbkdf2Sha256(AsBytes("password"), AsBytes("salt"), 2, 32)),
              "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    // openssl enc -aes-256-cbc -K 0001..1f -iv 0f0e..00 -nopad
    const Bytes key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const Bytes iv = FromHex("0f0e0d0c0b0a09080706050403020100");
    // The text is exactly two 16-byte blocks and no padding is added, so the cipher is 32 bytes,
    // or 64 hex digits. Both blocks hold the same text, yet the two halves differ because CBC
    // chains each block to the one before.
    const Bytes cipher = *Crypto::AesCbcEncrypt(key, iv, AsBytes("sixteen byte msgsixteen byte msg"));
    EXPECT_EQ(Crypto::ToHex(cipher), "608ad77b910d8ea2e486cf77d6c84096c7e102767cc37f89610e1dba7331a6d3");
    EXPECT_EQ(AsText(*Crypto::AesCbcDecrypt(key, iv, cipher)), "sixteen byte msgsixteen byte msg");
    // openssl dgst -sha256 -hmac key; openssl dgst -sha256
    EXPECT_EQ(Crypto::ToHex(Crypto::HmacSha256(AsBytes("key"), AsBytes("The quick brown fox"))),
              "203d1e5cedd2d18f8c5a3beff0bd9c1ebcb97097dfcb288c46b00c9227fde2c0");
    EXPECT_EQ(Crypto::ToHex(Crypto::Sha256(AsBytes("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(CryptoTest, AesRefusesWrongSizes) {
    const Bytes key(32, 1);
    const Bytes iv(16, 2);
    // Fifteen bytes do not make a whole block, and the call refuses them rather than padding.
    EXPECT_FALSE(Crypto::AesCbcEncrypt(key, iv, AsBytes("fifteen bytes!!")));
    EXPECT_FALSE(Crypto::AesCbcEncrypt(Bytes(31, 1), iv, Bytes(16, 0)));
    EXPECT_FALSE(Crypto::AesCbcDecrypt(key, Bytes(15, 2), Bytes(16, 0)));
    // Empty input is zero whole blocks, so it succeeds where the partial block above fails.
    EXPECT_TRUE(Crypto::AesCbcEncrypt(key, iv, Bytes{}));
    // Zero iterations and, below, a zero output length are both refused with an empty result.
    EXPECT_FALSE(Crypto::Pbkdf2Sha1(AsBytes("p"), AsBytes("s"), 0, 32));
    EXPECT_FALSE(Crypto::Pbkdf2Sha256(AsBytes("p"), AsBytes("s"), 1, 0));
}

TEST(CryptoTest, Base64RoundTripsAndRejectsBadText) {
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Crypto::Base64Encode(AsBytes(c.plain)), c.encoded);
        EXPECT_EQ(AsText(*Crypto::Base64Decode(c.encoded)), c.plain);
    }
    // "Zg=" and "Zg" are not a multiple of four long, "Z===" has too few bits for a byte,
    // "Zm9v!A==" holds a foreign character and "====" is padding alone. "Zh==" would also decode
    // to "f", but h is 33, whose low four bits are not zero, so it is not the one valid spelling.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zh==", "Zm9v!A==", "===="}) {
        EXPECT_FALSE(Crypto::Base64Decode(bad)) << bad;
    }
    // These bits split into the digits 62, 63, 60 and 62, so the sample uses both characters in
    // which the URL alphabet differs: - for + and _ for /.
    const Bytes binary{0xFB, 0xFF, 0x3E};
    EXPECT_EQ(Crypto::Base64UrlEncode(binary), "-_8-");
    EXPECT_EQ(*Crypto::Base64UrlDecode("-_8-"), binary);
    // The URL form leaves out the padding that Base64Encode writes as "Zg==".
    EXPECT_EQ(Crypto::Base64UrlEncode(AsBytes("f")), "Zg");
}

TEST(CryptoTest, RandomBytesAndComparison) {
    const Bytes a = Crypto::RandomBytes(32);
    const Bytes b = Crypto::RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two random 32-byte values match with a chance of 1 in 2^256, so a match means the generator
    // repeats itself.
    EXPECT_NE(a, b);
    EXPECT_TRUE(Crypto::ConstantTimeEquals(a, a));
    EXPECT_FALSE(Crypto::ConstantTimeEquals(a, b));
    // A prefix of the same bytes must not count as equal, so the length is compared too.
    EXPECT_FALSE(Crypto::ConstantTimeEquals(a, Bytes(a.begin(), a.end() - 1)));
}

}  // namespace
}  // namespace platform
