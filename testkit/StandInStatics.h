#pragma once
// The game statics of a lower library's tests, whose real ones (profile/GameStatics.h) stand above
// them: an item catalogue of the items a test gives it, looked up by their ids, and a profile's
// equipment: the ids it has equipped, the owned items with their selected levels, and the cars; the
// item catalogue a test names, and what a run credited and recorded, in order, and what went into
// the wallet.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interfaces/profile/IGameStatics.h"
#include "interfaces/profile/Item.h"

namespace testkit {

class StandInStatics : public IGameStatics {
public:
    // Files the item under its id.
    void AddItem(const Item& item) { items_.insert_or_assign(item.ID, &item); }

    const Item* GetItem(std::string_view id) const override {
        const auto found = items_.find(id);
        return found != items_.end() ? found->second : nullptr;
    }

    EquippedIDs equipped;
    std::map<std::string, InventoryItem, std::less<>> owned;       // by item id
    std::map<std::string, CarStatsScriptable*, std::less<>> cars;  // by car id

    EquippedIDs Equipped() const override { return equipped; }
    InventoryItem FindItem(std::string_view id) const override {
        const auto found = owned.find(id);
        return found != owned.end() ? found->second : InventoryItem{};
    }
    CarStatsScriptable* FindCarInOriginal(std::string_view id) const override {
        const auto found = cars.find(id);
        return found != cars.end() ? found->second : nullptr;
    }
    std::vector<CarStatsScriptable*> catalogueCars;  // the cars catalogue, in display order
    std::string displayName = "Player";
    std::vector<CarStatsScriptable*> TotalCars() const override { return catalogueCars; }
    std::string DisplayName() const override { return displayName; }

    const Drops* catalogue = nullptr;
    int goldStackAmount = 5;
    std::vector<std::pair<const Item*, int>> creditedItems;  // item and amount, drop by drop
    std::vector<int> creditedGold;                           // drop by drop
    int recordedHearts = 0;
    std::vector<std::pair<std::string, float>> missionTrackers;  // mission id and amount
    int walletGold = 0;  // what was added to the local wallet as it is
    int walletGems = 0;

    const Drops* DropsCatalogue() const override { return catalogue; }
    void CreditDroppedItem(const Item& item, int amount) override {
        creditedItems.emplace_back(&item, amount);
    }
    void CreditDroppedGold(int gold) override { creditedGold.push_back(gold); }
    void RecordDroppedHeart() override { ++recordedHearts; }
    void AddMissionTracker(std::string_view missionID, float amount) override {
        missionTrackers.emplace_back(std::string(missionID), amount);
    }
    int GoldStackAmount() const override { return goldStackAmount; }
    void AddToLocalWallet(int gold, int gems) override {
        walletGold += gold;
        walletGems += gems;
    }

private:
    std::map<std::string, const Item*, std::less<>> items_;
};

}  // namespace testkit
