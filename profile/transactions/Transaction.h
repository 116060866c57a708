#pragma once
// The envelope in which each economy change reaches the cloud functions, and the body records it
// carries. The shapes are shared with the server field by field.

#include <cstdint>
#include <string>
#include <vector>

#include "common/JDateTime.h"
#include "common/RecordJson.h"
#include "common/rules/EconomyCodes.h"
#include "interfaces/profile/Item.h"
#include "profile/inventory/InventorySlot.h"
#include "profile/transactions/FinishStageTransaction.h"

namespace VXH {

struct Transaction {
    using TransactionType = Brackwyn::Common::Rules::TransactionType;
    // Whether the client knows the type: a stored transaction of another is set aside.
    static bool IsKnown(TransactionType type) {
        return type >= TransactionType::BuyCar && type <= TransactionType::ResetMissionSets;
    }

    TransactionType Type = TransactionType::BuyCar;
    Brackwyn::JDateTime Time = Brackwyn::JDateTime::NowTimestamp();
    std::string Body;     // the body record's JSON, as one text
    std::string Version;  // the game settings' at construction
    // 32 hex digits, made once when the change is recorded and kept until a reply applied it, so
    // that the server applies a change sent twice (after a lost reply) once.
    std::string ID;

    // Recorded now, with a fresh ID.
    Transaction();
};
BRACKWYN_RECORD(Transaction, Type, Time, Body, Version, ID)

struct BuyCarTransaction {
    std::string CarID;
    std::int32_t GoldCost = 0;
};
BRACKWYN_RECORD(BuyCarTransaction, CarID, GoldCost)

struct UpgradeCarTransaction {
    std::string CarID;
    std::int32_t GoldCost = 0;
    std::int32_t ResourceCost = 0;
    std::int32_t Level = 0;  // before the upgrade
};
BRACKWYN_RECORD(UpgradeCarTransaction, CarID, GoldCost, ResourceCost, Level)

struct UpgradeItemTransaction {
    std::string ItemID;
    VXH::ResourceType ResourceType = VXH::ResourceType::Car;
    std::int32_t GoldCost = 0;
    std::int32_t ResourceCost = 0;
    std::int32_t Level = 0;  // before the upgrade
};
BRACKWYN_RECORD(UpgradeItemTransaction, ItemID, ResourceType, GoldCost, ResourceCost, Level)

struct DisassembleItemTransaction {
    std::string ItemID;
    VXH::ResourceType ResourceType = VXH::ResourceType::Car;  // received
    std::int32_t Gold = 0;
    std::int32_t Resources = 0;
    std::int32_t Level = 0;  // of the piece taken apart
};
BRACKWYN_RECORD(DisassembleItemTransaction, ItemID, ResourceType, Gold, Resources, Level)

struct EquipItemTransaction {
    std::string ID;
    std::int32_t Level = 0;
    ItemType Type = ItemType::Armor;
};
BRACKWYN_RECORD(EquipItemTransaction, ID, Level, Type)

struct UnequipItemTransaction {
    ItemType Type = ItemType::Armor;
};
BRACKWYN_RECORD(UnequipItemTransaction, Type)

struct SetStageTransaction {
    std::string ID;
};
BRACKWYN_RECORD(SetStageTransaction, ID)

struct UpdateMissionTrackerTransaction {
    std::string ID;
    std::int32_t OldValue = 0;
    std::int32_t NewValue = 0;
};
BRACKWYN_RECORD(UpdateMissionTrackerTransaction, ID, OldValue, NewValue)

struct ClaimMissionRewardTransaction {
    std::string ID;
    std::int32_t Reward = 0;  // gold
};
BRACKWYN_RECORD(ClaimMissionRewardTransaction, ID, Reward)

struct SkipMissionTransaction {
    std::string ID;
    std::int32_t Price = 0;  // gold
};
BRACKWYN_RECORD(SkipMissionTransaction, ID, Price)

struct ClaimMissionSetRewardTransaction {
    std::int32_t SetIndex = 0;
    std::int32_t Reward = 0;  // gems
};
BRACKWYN_RECORD(ClaimMissionSetRewardTransaction, SetIndex, Reward)

struct ResetMissionSetsTransaction {
    std::int32_t Price = 0;  // gems
};
BRACKWYN_RECORD(ResetMissionSetsTransaction, Price)

struct LootBoxTransaction {
    std::string LootBoxID;
    std::vector<std::string> ReceivedItemIDs;  // the client draws them
    std::int32_t PricePaid = 0;
    FinishStageTransaction::BoughtItem::Currency CurrencyType =
        FinishStageTransaction::BoughtItem::Currency::Gold;
};
BRACKWYN_RECORD(LootBoxTransaction, LootBoxID, ReceivedItemIDs, PricePaid, CurrencyType)

}  // namespace VXH
