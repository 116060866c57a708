/*
 * Takes a price from the local player's gold or gems through one shared check, so a purse is
 * either charged in full or left untouched.
 */
#include "profile/records/PlayerPreferences.h"

#include "profile/service/VXHProfile.h"

namespace VXH {

// The exact price is enough: a purse of 500 pays 500 and ends at 0, while 501 is refused.
bool PlayerPreferences::Pay(std::int32_t& purse, std::int32_t price) {
    if (purse < price) {
        return false;
    }
    purse -= price;
    return true;
}

bool PlayerPreferences::BuyWithGold(std::int32_t price) {
    CollectiveProfile* player = VXHProfile::LocalPlayer();
    return player != nullptr && Pay(player->ProfileStats.Gold, price);
}

bool PlayerPreferences::BuyWithGems(std::int32_t price) {
    CollectiveProfile* player = VXHProfile::LocalPlayer();
    return player != nullptr && Pay(player->ProfileStats.Gems, price);
}

}  // namespace VXH
