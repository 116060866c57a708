/*
 * Signs JSON claims into a token of three parts joined by dots, then checks what Verify and
 * ReadClaims accept. The first test takes a token through both readers and tries a second secret.
 * The other cuts a good token apart and rebuilds it in forms that must be refused.
 */
#include <gtest/gtest.h>

#include "platform/crypto/SignedToken.h"

namespace platform {
namespace {

const Bytes kSecret(32, 7);

TEST(SignedTokenTest, SignedClaimsVerifyAndReadBack) {
    const nlohmann::json claims = {{"sub", "user-1"}, {"exp", 1700000000}, {"name", "Zoë"}};
    const std::string token = SignedToken::Sign(claims, kSecret);
    EXPECT_EQ(SignedToken::Verify(token, kSecret), claims);
    EXPECT_EQ(SignedToken::ReadClaims(token), claims);
    // A secret of the right length but other bytes must fail.
    EXPECT_FALSE(SignedToken::Verify(token, Bytes(32, 8)));
}

TEST(SignedTokenTest, RefusesAlteredOrForeignTokens) {
    const std::string token = SignedToken::Sign({{"sub", "user-1"}}, kSecret);
    const std::size_t firstDot = token.find('.');
    const std::size_t secondDot = token.find('.', firstDot + 1);
    const std::string header = token.substr(0, firstDot);
    const std::string signature = token.substr(secondDot + 1);
    const std::string otherClaims = Crypto::Base64UrlEncode(AsBytes(R"({"sub":"user-2"})"));
    // This header names no signing algorithm. It is tried below with an empty signature and also
    // with a correct HMAC, so the header alone has to be enough for refusal.
    const std::string noneHeader = Crypto::Base64UrlEncode(AsBytes(R"({"alg":"none"})"));
    const std::string noneSignedText = noneHeader + "." + otherClaims;
    for (const std::string& bad : {
             header + "." + otherClaims + "." + signature,  // claims swapped under the old signature
             noneSignedText + ".",                          // unsigned
             noneSignedText + "." +
                 Crypto::Base64UrlEncode(Crypto::HmacSha256(kSecret, AsBytes(noneSignedText))),
             token + "x",
             token + ".",
             std::string("a.b"),
             std::string(""),
             std::string(".."),
         }) {
        EXPECT_FALSE(SignedToken::Verify(bad, kSecret)) << bad;
    }
    // ReadClaims takes no secret, yet it still refuses claims that are not Base64.
    EXPECT_FALSE(SignedToken::ReadClaims("a.!!.c"));
}

}  // namespace
}  // namespace platform
