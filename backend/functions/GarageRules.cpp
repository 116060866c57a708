/*
 * Applies the player's garage actions to a profile: buying and upgrading cars, upgrading and
 * taking apart equipment, equipping, and choosing a stage. Prices are worked out here from the
 * game data, and the amounts in the request only have to agree with them. The rules edit the
 * profile in place and throw Refused to reject a call. A refusal can come after some edits were
 * made, so the caller has to drop the profile it passed in when one is thrown.
 */
#include "backend/functions/GarageRules.h"

#include <cmath>

#include "backend/functions/ProfileRecord.h"
#include "common/rules/StatFormulas.h"

namespace backend::functions {
namespace {

namespace formulas = Brackwyn::Common::Rules;

// The highest level a car can reach: UpgradeCar still takes a car from 100 to 101 and refuses one
// at 101.
constexpr int kCarLevelCap = 101;
constexpr const char* kTutorialWeapon = "Damage_Common_SlowMachineGun";
constexpr const char* kTutorialSwappedWeapon = "Damage_Common_FastMachineGun";

nlohmann::json Equipped(const std::string& id, std::int64_t level) {
    return {{"ID", id}, {"Level", level}};
}

void Expect(std::int64_t stated, std::int64_t due, const std::string& what) {
    // The match is exact in both directions. A client that offers too much is refused like one
    // that offers too little, so a client with outdated prices cannot buy.
    if (stated != due) {
        throw Refused{what + " is " + std::to_string(due) + ", not " + std::to_string(stated)};
    }
}

const CarBase& CarOf(const RuleContext& context, const std::string& id) {
    const CarBase* car = context.data.Car(id);
    if (car == nullptr) {
        throw Refused{"the car " + id + " is not in the game"};
    }
    return *car;
}

int CarHealth(const CarBase& car, int level) {
    // Level 0 and below count as no health, so the formula is only asked for levels from 1 up.
    return level <= 0 ? 0
                      : formulas::CarHPUpgrade(static_cast<float>(car.BaseHealth), level, car.HPIncrement,
                                               car.HPMod);
}

// The gold and the resources of the step from `level` to the next, by the car's health.
std::pair<int, int> CarStepPrice(const CarBase& car, int level, const GlobalVariables& globals) {
    // A car's step is priced between neighbouring levels: from level 3 it compares the health at 4
    // with the health at 3. ItemPrice works differently and compares with level 1.
    const auto next = static_cast<float>(CarHealth(car, level + 1));
    const auto now = static_cast<float>(CarHealth(car, level));
    return {formulas::GoldCost(next, now, globals.BaseGold),
            formulas::ResourceCost(next, now, globals.BaseResource)};
}

// A weapon or an armour of the game, with the resource its upgrades take.
const ItemEntry& EquipmentOf(const RuleContext& context, const std::string& id) {
    const ItemEntry* item = context.data.Item(id);
    if (item == nullptr || !(item->Is(ItemType::Damage) || item->Is(ItemType::Armor))) {
        throw Refused{id + " is not a weapon or an armour of the game"};
    }
    return *item;
}

// A weapon's damage or an armour's health at `level`: the base value itself at level 1.
float ItemStat(const RuleContext& context, const ItemEntry& item, int level) {
    if (item.Is(ItemType::Damage)) {
        const WeaponBase* weapon = context.data.Weapon(item.ID);
        if (weapon == nullptr) {
            throw Refused{"the game data has no base values of " + item.ID};
        }
        // Below level 2 the upgrade formula is skipped and the base value is rounded up, so an
        // AttackBonus of 12.4 gives 13. Armour follows the same pattern.
        return static_cast<float>(level < 2
                                      ? static_cast<int>(std::ceil(weapon->AttackBonus))
                                      : formulas::WeaponDamageUpgrade(weapon->AttackBonus, weapon->Modifier,
                                                                      weapon->IncrementBase, level));
    }
    const ArmorBase* armor = context.data.Armor(item.ID);
    if (armor == nullptr) {
        throw Refused{"the game data has no base values of " + item.ID};
    }
    return static_cast<float>(
        level < 2 ? static_cast<int>(std::ceil(armor->BaseArmorHealth))
                  : formulas::ArmorUpgrade(armor->BaseArmorHealth, level, armor->IncrementBase));
}

// Gold and resources to reach `level`, always against level 1.
std::pair<int, int> ItemPrice(const RuleContext& context, const ItemEntry& item, int level) {
    // The price grows with the whole distance from level 1: reaching level 5 compares the stat at
    // 5 with the stat at 1, not with the stat at 4.
    const float target = ItemStat(context, item, level);
    const float first = ItemStat(context, item, 1);
    const GlobalVariables& globals = context.data.Globals();
    return {formulas::GoldCost(target, first, globals.BaseGold),
            formulas::ResourceCost(target, first, globals.BaseResource)};
}

void RequireOwned(nlohmann::json& profile, const std::string& id, std::int64_t level) {
    // Only pieces at exactly this level count; the same item at a higher or lower level does not.
    if (PiecesAt(profile, id, level) < 1) {
        throw Refused{id + " is not owned at level " + std::to_string(level)};
    }
}

struct OwnedPiece {
    // Refers to the entry in the game data, so an OwnedPiece must not outlive the RuleContext's
    // data.
    const ItemEntry& item;
    std::int64_t level;
};

// The piece of a weapon or an armour that an upgrade or a disassembly names, held at its level and
// with the resource kind of that item.
OwnedPiece PieceOf(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context) {
    const ItemEntry& item = EquipmentOf(context, Text(body, "ItemID"));
    // The request must name the resource kind that the item table gives, so a client cannot choose
    // to pay with, or be refunded in, another resource.
    if (Integer(body, "ResourceType") != item.ResourceType) {
        throw Refused{item.ID + " takes resources of kind " + std::to_string(item.ResourceType)};
    }
    const std::int64_t level = Integer(body, "Level");
    RequireOwned(profile, item.ID, level);
    return {item, level};
}

void PayResources(nlohmann::json& profile, const RuleContext& context, ResourceType kind,
                  std::int64_t amount) {
    const ItemEntry& resource = ResourceItem(profile, context.data, kind);
    // Resources are inventory pieces as well and are removed at the level their table entry names.
    RemovePieces(profile, resource.ID, amount, resource.Level);
}

nlohmann::json& OwnedCar(nlohmann::json& profile, const std::string& id) {
    // The result points into the OwnedCars array. Nothing may add or remove cars while a caller
    // holds it, as UpgradeCar does until it writes the new level.
    nlohmann::json* car = FindById(List(profile, "OwnedCars"), id);
    if (car == nullptr) {
        throw Refused{"the car " + id + " is not owned"};
    }
    return *car;
}

bool IsEquipped(const nlohmann::json& profile, const char* slot, const std::string& id) {
    // A slot that is absent or is not an object counts as not equipped.
    const auto found = profile.find(slot);
    return found != profile.end() && found->is_object() && found->value("ID", std::string()) == id;
}

bool IsEquippedAt(const nlohmann::json& profile, const char* slot, const std::string& id,
                  std::int64_t level) {
    // IsEquipped has to run first, since it proves that the slot exists and is an object before
    // at() and value() read it.
    return IsEquipped(profile, slot, id) && profile.at(slot).value("Level", std::int64_t{0}) == level;
}

}  // namespace

void BuyCar(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context) {
    const std::string id = Text(body, "CarID");
    const CarBase& car = CarOf(context, id);
    // A car is held once at most, which is why cars can be found by ID alone, without a level.
    if (FindById(List(profile, "OwnedCars"), id) != nullptr) {
        throw Refused{"the car " + id + " is owned already"};
    }
    // An unowned car is shown at level 1 and sold at its first step's price.
    Expect(Integer(body, "GoldCost"), CarStepPrice(car, 1, context.data.Globals()).first,
           "the price of " + id);
    Charge(profile, "Gold", Integer(body, "GoldCost"));
    List(profile, "OwnedCars").push_back({{"ID", id}, {"Level", 1}});
}

void UpgradeCar(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context) {
    const std::string id = Text(body, "CarID");
    const CarBase& car = CarOf(context, id);
    const std::int64_t level = Integer(body, "Level");
    nlohmann::json& owned = OwnedCar(profile, id);
    // The level in the request has to be the stored one. This also stops a repeated request: after
    // an upgrade from 3 to 4, a second call that still says 3 is refused.
    if (owned.value("Level", std::int64_t{0}) != level) {
        throw Refused{"the car " + id + " is not at level " + std::to_string(level)};
    }
    // The car may reach the player's level but not pass it. With a player at level 5, a car at 4
    // can be upgraded and a car at 5 cannot.
    if (level >= PlayerLevel(profile, context.data) || level >= kCarLevelCap) {
        throw Refused{"the car " + id + " cannot pass level " + std::to_string(level)};
    }
    const auto [gold, resources] = CarStepPrice(car, static_cast<int>(level), context.data.Globals());
    // Both stated costs are checked before anything is taken from the profile.
    Expect(Integer(body, "GoldCost"), gold, "the gold of upgrading " + id);
    Expect(Integer(body, "ResourceCost"), resources, "the resources of upgrading " + id);
    Charge(profile, "Gold", gold);
    PayResources(profile, context, ResourceType::Car, resources);
    owned["Level"] = level + 1;
    // The slot holds its own copy of the level, so it has to change together with the owned car.
    if (IsEquipped(profile, "EquippedCar", id)) {
        profile["EquippedCar"]["Level"] = level + 1;
    }
}

void UpgradeItem(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context) {
    const auto [item, level] = PieceOf(body, profile, context);
    const std::string& id = item.ID;
    const std::optional<int> cap = context.data.ItemsLevelMax(item.Rarity);
    // The cap itself can be reached: with a cap of 10, a piece at 9 goes to 10 and a piece at 10
    // is refused. A rarity without a cap allows no upgrade at all.
    if (!cap || level >= *cap) {
        throw Refused{id + " cannot pass level " + std::to_string(level)};
    }
    // The target is the next level, so a piece at level 3 pays the price of level 4 measured from
    // level 1.
    const auto [gold, resources] = ItemPrice(context, item, static_cast<int>(level + 1));
    Expect(Integer(body, "GoldCost"), gold, "the gold of upgrading " + id);
    Expect(Integer(body, "ResourceCost"), resources, "the resources of upgrading " + id);
    PayResources(profile, context, static_cast<ResourceType>(item.ResourceType), resources);
    Charge(profile, "Gold", gold);
    UpgradePiece(profile, id, level);
    // The piece in use follows its upgrade; another piece of the same item leaves it as it is, so
    // the equipped level is always one the player holds.
    for (const char* slot : {"EquippedWeapon", "EquippedArmor"}) {
        // Here level is still the one before the upgrade, which is what the slot holds. The slot
        // knows only ID and level, so of two equal pieces it follows the upgraded one.
        if (IsEquippedAt(profile, slot, id, level)) {
            profile[slot]["Level"] = level + 1;
        }
    }
}

void DisassembleItem(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context) {
    const auto [item, level] = PieceOf(body, profile, context);
    // This name lives in the game data, not in the profile, so it stays valid after the piece is
    // removed below.
    const std::string& id = item.ID;
    if (item.Is(ItemType::Damage)) {
        // The player keeps a weapon to drive with.
        const bool lastEquipped =
            IsEquippedAt(profile, "EquippedWeapon", id, level) && PiecesAt(profile, id, level) <= 1;
        // Two cases are refused: the equipped weapon without a second piece at its level, and the
        // only weapon owned, whether equipped or not. With two copies at level 3 and one in use,
        // one copy can go, and the slot still names a piece the player holds.
        if (lastEquipped || PiecesOfKind(profile, context.data, ItemType::Damage) < 2) {
            throw Refused{"the last weapon in use cannot be taken apart"};
        }
    }
    float goldSum = 0.0f;
    float resourceSum = 0.0f;
    // Adds up the prices UpgradeItem asks for each level from 2 to the current one. For a piece at
    // level 1 the loop does not run, and the refund is the base amount alone.
    for (int step = 2; step <= level; ++step) {
        const auto [gold, resources] = ItemPrice(context, item, step);
        goldSum += static_cast<float>(gold);
        resourceSum += static_cast<float>(resources);
    }
    const GlobalVariables& globals = context.data.Globals();
    // Half of the step prices comes back on top of the base, rounded up once at the end. With a
    // BaseGold of 100 and steps of 30 and 45, that is 100 + 37.5, so 138 gold.
    const auto gold = static_cast<std::int64_t>(std::ceil(globals.BaseGold + 0.5f * goldSum));
    const auto resources = static_cast<std::int64_t>(std::ceil(globals.BaseResource + 0.5f * resourceSum));
    Expect(Integer(body, "Gold"), gold, "the gold of taking " + id + " apart");
    Expect(Integer(body, "Resources"), resources, "the resources of taking " + id + " apart");
    Grant(profile, ResourceItem(profile, context.data, static_cast<ResourceType>(item.ResourceType)),
          resources);
    RemovePieces(profile, id, 1, level);
    // Only the armour slot can need emptying, since the check above refuses to remove the last
    // piece behind the weapon slot.
    if (IsEquippedAt(profile, "EquippedArmor", id, level)) {
        profile["EquippedArmor"] = Equipped("", 0);
    }
    Credit(profile, "Gold", gold);
}

void EquipItem(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& /*context*/) {
    const std::string id = Text(body, "ID");
    const std::int64_t level = Integer(body, "Level");
    const std::int64_t kind = Integer(body, "Type");
    if (kind == static_cast<std::int64_t>(ItemType::Car)) {
        // Cars are looked up in OwnedCars, apart from the inventory that holds the other kinds,
        // and have to be at the stated level.
        if (OwnedCar(profile, id).value("Level", std::int64_t{0}) != level) {
            throw Refused{id + " is not owned at level " + std::to_string(level)};
        }
        profile["EquippedCar"] = Equipped(id, level);
        return;
    }
    if (kind != static_cast<std::int64_t>(ItemType::Armor) &&
        kind != static_cast<std::int64_t>(ItemType::Damage) &&
        kind != static_cast<std::int64_t>(ItemType::Wild)) {
        throw Refused{"items of type " + std::to_string(kind) + " are not equipped"};
    }
    // A Wild item has to be owned too, although nothing is written to the profile for it.
    RequireOwned(profile, id, level);
    if (kind == static_cast<std::int64_t>(ItemType::Armor)) {
        profile["EquippedArmor"] = Equipped(id, level);
    } else if (kind == static_cast<std::int64_t>(ItemType::Damage)) {
        profile["EquippedWeapon"] = Equipped(id, level);
    }
    // The equipped card is the device's own choice.
}

void UnequipItem(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& /*context*/) {
    switch (Integer(body, "Type")) {
        case static_cast<std::int64_t>(ItemType::Armor):
            // Of the kinds handled here, only armour leaves an empty slot behind. The call does
            // not ask whether any was worn, so repeating it gives the same result.
            profile["EquippedArmor"] = Equipped("", 0);
            return;
        case static_cast<std::int64_t>(ItemType::Car):
            throw Refused{"a car cannot be unequipped"};
        // The weapon stays in use and the card is the device's own: the client changes nothing.
        case static_cast<std::int64_t>(ItemType::Damage):
        case static_cast<std::int64_t>(ItemType::Wild):
            return;
        default:
            throw Refused{"items of type " + std::to_string(Integer(body, "Type")) + " are not equipped"};
    }
}

void SetStage(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& /*context*/) {
    const std::string id = Text(body, "ID");
    // The profile's own Stages list decides what is unlocked; the game data's stage table is not
    // consulted.
    if (FindById(List(profile, "Stages"), id) == nullptr) {
        throw Refused{"the stage " + id + " is locked"};
    }
    profile["SelectedStageID"] = id;
}

// The end of the tutorial's car step hands over a second weapon and tops the gold up to the price
// of its first upgrade.
void HandleTutorialWeaponStage(const nlohmann::json& /*body*/, nlohmann::json& profile,
                               const RuleContext& context) {
    const ItemEntry* weapon = context.data.Item(kTutorialWeapon);
    if (weapon == nullptr) {
        throw Refused{std::string("the game has no ") + kTutorialWeapon};
    }
    // A piece at any level counts, so a player who already has this weapon gets no second one.
    if (FindById(List(profile, "Inventory"), kTutorialWeapon) == nullptr) {
        Grant(profile, *weapon, 1);
    }
    if (IsEquipped(profile, "EquippedWeapon", kTutorialWeapon)) {
        // Only the ID changes; the slot keeps its level.
        profile["EquippedWeapon"]["ID"] = kTutorialSwappedWeapon;
    }
    const int price = ItemPrice(context, *weapon, 2).first;
    // The gold is raised to the price, never lowered or added to. With a price of 120, a player
    // with 50 ends at 120 and a player with 300 keeps 300. A profile without Gold counts as 0.
    if (price >= profile.value("Gold", std::int64_t{0})) {
        profile["Gold"] = price;
    }
    // The claim comes last, so a call refused earlier, for instance because the weapon is not in
    // the game, never reaches it. When the claim fails, the profile has already been edited and
    // must not be kept.
    if (!context.claimOnce("HandleTutorialWeaponStage")) {
        throw Refused{"the tutorial's weapon was handed over already"};
    }
}

}  // namespace backend::functions
