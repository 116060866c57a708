/*
 * Draws a random ID and copies the settings version at construction, so two changes with equal
 * content still differ.
 */
#include "profile/transactions/Transaction.h"

#include "platform/crypto/Crypto.h"
#include "profile/GameStatics.h"

namespace VXH {

namespace {

constexpr std::size_t kIdBytes = 16;  // 32 hex digits

}  // namespace

Transaction::Transaction()
    : Version(GameStatics::GameSettingsVersion),
      ID(platform::Crypto::ToHex(platform::Crypto::RandomBytes(kIdBytes))) {}

}  // namespace VXH
