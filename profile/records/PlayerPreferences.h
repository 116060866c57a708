#pragma once
// The two ways of paying from the local player's purse. They change the local stats only: the
// caller records the purchase as a transaction itself.

#include <cstdint>

namespace VXH {

class PlayerPreferences {
public:
    // False, and nothing paid, when the purse holds less than `price` (or there is no local player).
    static bool BuyWithGold(std::int32_t price);
    static bool BuyWithGems(std::int32_t price);

private:
    static bool Pay(std::int32_t& purse, std::int32_t price);
};

}  // namespace VXH
