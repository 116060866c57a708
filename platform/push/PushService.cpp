/*
 * Keeps the app id and the subscription id behind one mutex. Start records the app and creates the
 * id, and the getters return copies made under the lock.
 */
#include "platform/push/PushService.h"

#include "platform/crypto/Crypto.h"

namespace platform {
namespace {

// A random version-4 UUID in its text form, as the service's ids are.
std::string NewUuid() {
    Bytes bytes = Crypto::RandomBytes(16);
    // The high bits mark version 4 and the variant, the rest stay random: 0xab becomes 0x4b here,
    // and 0xff becomes 0xbf below.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    const std::string hex = Crypto::ToHex(bytes);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20);
}

}  // namespace

PushService& PushService::Device() {
    static PushService device;
    return device;
}

void PushService::Start(const std::string& appId) {
    std::lock_guard lock(mutex_);
    appId_ = appId;
    // A later start changes the app id but keeps the subscription id. Allowing ids again gives
    // none until the next start.
    if (assigns_ && subscriptionId_.empty()) {
        subscriptionId_ = NewUuid();
    }
}

std::string PushService::StartedAppId() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

std::string PushService::SubscriptionId() const {
    std::lock_guard lock(mutex_);
    return subscriptionId_;
}

void PushService::AssignSubscriptionIds(bool assign) {
    std::lock_guard lock(mutex_);
    assigns_ = assign;
}

void PushService::Reset() {
    std::lock_guard lock(mutex_);
    appId_.clear();
    subscriptionId_.clear();
    assigns_ = true;
}

}  // namespace platform
