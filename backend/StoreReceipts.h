#pragma once
// Checks the receipts that the platform's store stand-in issues in place of a real store's: an HS256
// token signed with the stand-in secret the installation shares with the game (the one its sign-in
// stand-ins sign with), with the claims {"iss": "store", "sub": <the store's transaction id>,
// "product": <the product id>}. The issuer keeps a receipt from passing for a sign-in credential and
// the other way round.

#include <string_view>

#include "platform/crypto/Crypto.h"

namespace backend {

class StoreReceipts {
public:
    static constexpr std::string_view kIssuer = "store";

    explicit StoreReceipts(platform::Bytes secret) : secret_(std::move(secret)) {}

    // True when `receipt` is the store's for `transactionId` of `productId`.
    bool Verify(std::string_view receipt, std::string_view productId, std::string_view transactionId) const;

private:
    platform::Bytes secret_;
};

}  // namespace backend
