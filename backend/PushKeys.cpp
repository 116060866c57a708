/*
 * Makes 20-character keys from the caller's time and a remembered random tail. The mutex covers
 * the whole call because the tail and the last time must change together.
 */
#include "backend/PushKeys.h"

#include "platform/crypto/Crypto.h"

namespace backend {
namespace {

constexpr char kAlphabet[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

}  // namespace

std::string PushKeys::Next(std::int64_t nowMilliseconds) {
    std::lock_guard lock(mutex_);
    if (nowMilliseconds == lastTime_) {
        std::size_t i = lastRandom_.size();
        // Adds one to the tail as a base-64 number, carrying leftwards: an ending of 5, 63 becomes
        // 6, 0.
        while (i > 0 && lastRandom_[i - 1] == 63) {
            lastRandom_[i - 1] = 0;
            --i;
        }
        if (i > 0) {
            ++lastRandom_[i - 1];
        }
    } else {
        const platform::Bytes random = platform::Crypto::RandomBytes(lastRandom_.size());
        for (std::size_t i = 0; i < lastRandom_.size(); ++i) {
            // Six bits pick one of the 64 characters evenly, since 256 is a multiple of 64.
            lastRandom_[i] = random[i] & 0x3F;
        }
        lastTime_ = nowMilliseconds;
    }
    std::string key(20, '-');
    std::int64_t time = nowMilliseconds;
    // Fills from the right, lowest six bits first, so the highest bits lead and order the keys:
    // time 64 gives "------0-".
    for (int i = 7; i >= 0; --i) {
        key[static_cast<std::size_t>(i)] = kAlphabet[time & 0x3F];
        time >>= 6;
    }
    for (std::size_t i = 0; i < lastRandom_.size(); ++i) {
        key[8 + i] = kAlphabet[lastRandom_[i]];
    }
    return key;
}

}  // namespace backend
