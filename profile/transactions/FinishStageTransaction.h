#pragma once
// The result of one wave-mode run, filled while it runs and sent when it ends.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/RecordJson.h"
#include "interfaces/enemies/EnemyTypes.h"

namespace VXH {

struct FinishStageTransaction {
    // Kills of one enemy kind in one category.
    struct Enemy {
        std::string ID;
        EnemyCategory Type = EnemyCategory::Normal;
        std::int32_t Count = 1;

        Enemy() = default;
        Enemy(std::string id, EnemyCategory type) : ID(std::move(id)), Type(type) {}
    };
    // One purchase in the in-run store.
    struct BoughtItem {
        enum class Currency { Gold = 0, Gems = 1, IAP = 2, RewardedAd = 3 };

        std::string ID;  // an item id, or "Powerup_<number>"
        std::int32_t Amount = 0;
        std::int32_t Price = 0;
        Currency CurrencyType = Currency::Gold;
        std::int32_t Discount = 0;  // percent, 0 to 100

        BoughtItem() = default;
        BoughtItem(std::string id, std::int32_t amount, std::int32_t price, Currency currency,
                   std::int32_t discount)
            : ID(std::move(id)), Amount(amount), Price(price), CurrencyType(currency), Discount(discount) {}
    };
    struct Revive {
        enum class Type { Gems = 0, WatchAd = 1, ExtraLife = 2 };

        Type ReviveType = Type::Gems;
        std::int32_t Price = 0;

        Revive() = default;
        explicit Revive(Type type, std::int32_t price = 0) : ReviveType(type), Price(price) {}
    };
    struct ExtraLifeGain {
        enum class Type { Gems = 0, WatchAd = 1 };

        Type ExtraLifeType = Type::Gems;
        std::int32_t Price = 0;

        ExtraLifeGain() = default;
        explicit ExtraLifeGain(Type type, std::int32_t price = 0) : ExtraLifeType(type), Price(price) {}
    };

    std::optional<std::string> StageID;  // set by the run's start
    std::int32_t LatestWave = 1;
    std::int32_t Gold = 0;
    std::int32_t Experience = 0;
    std::int32_t Hearts = 0;
    std::vector<Enemy> Enemies;        // one entry per enemy id and category
    std::vector<std::string> ItemIDs;  // one entry per pick-up
    std::vector<BoughtItem> BoughtItems;
    std::vector<Revive> Revives;
    bool Won = false;
    std::vector<ExtraLifeGain> ExtraLives;
};
BRACKWYN_RECORD(FinishStageTransaction::Enemy, ID, Type, Count)
BRACKWYN_RECORD(FinishStageTransaction::BoughtItem, ID, Amount, Price, CurrencyType, Discount)
BRACKWYN_RECORD(FinishStageTransaction::Revive, ReviveType, Price)
BRACKWYN_RECORD(FinishStageTransaction::ExtraLifeGain, ExtraLifeType, Price)
BRACKWYN_RECORD(FinishStageTransaction, StageID, LatestWave, Gold, Experience, Hearts, Enemies, ItemIDs,
                BoughtItems, Revives, Won, ExtraLives)

}  // namespace VXH
