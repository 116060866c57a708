/*
 * Accepts a receipt when its signature verifies and its claims name this store, transaction and
 * product.
 */
#include "backend/StoreReceipts.h"

#include "backend/JsonFields.h"
#include "platform/crypto/SignedToken.h"

namespace backend {

bool StoreReceipts::Verify(std::string_view receipt, std::string_view productId,
                           std::string_view transactionId) const {
    const std::optional<nlohmann::json> claims = platform::SignedToken::Verify(receipt, secret_);
    // An empty transaction id is refused even if "sub" is empty too.
    return claims && TextField(*claims, "iss") == kIssuer && !transactionId.empty() &&
           TextField(*claims, "sub") == transactionId && TextField(*claims, "product") == productId;
}

}  // namespace backend
