#pragma once
// The numbers the game and its server's economy functions exchange: the kinds of the transactions
// the game queues, which the server applies by the same kind, the codes the functions reply with,
// and the resource kinds the transactions name.
// Both sides read them by number, so they are written once.

namespace Brackwyn::Common::Rules {

enum class TransactionType {
    BuyCar = 0,
    UpgradeCar = 1,
    UpgradeItem = 2,
    DisassembleItem = 3,
    OpenLootBox = 4,  // sent alone to its own function, never queued; queued, the server refuses it
    FinishStage = 5,
    EquipItem = 6,
    HandleTutorialWeaponStage = 7,  // no body
    UnequipItem = 8,
    SetStage = 9,
    UpdateMissionTracker = 10,
    ClaimMissionReward = 11,
    SkipMission = 12,
    ClaimMissionSetReward = 13,
    ResetMissionSets = 14,
};

enum class FunctionReplyCode {
    Success = 200,
    TransactionInvalid = 210,         // a queued transaction has an invalid type
    TransactionManagerInvalid = 211,  // no usable queue was sent
    LootBoxNotFound = 220,
    LootBoxPriceMismatch = 221,
    LootBoxInvalidItems = 222,
    LootBoxInsufficientGems = 223,
    LootBoxTimerNotReady = 224,
    PurchasingInvalidProductID = 230,
    PurchasingRefused = 231,
    BuyPackageInvalidPackageID = 240,
    BuyPackageInsufficientGems = 241,
    GiftTimerNotReady = 250,  // "ResetMissions": the current missions still run
    GiftGlobalTimerNotFound = 251,
    ProfileUpdateStageProgressInvalidTime = 260,
    BadRequest = 400,
    GenericError = 401,
    ProfileNotFound = 410,
    GameDataUnavailable = 500,  // the server's own game data is missing or damaged
};

// The resource an item kind is upgraded with.
enum class ResourceType { Car = 0, Shield = 1, Weapon = 2 };

}  // namespace Brackwyn::Common::Rules
