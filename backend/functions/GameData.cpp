/*
 * Loads the stored settings into typed tables and answers lookups on them. Read fetches the record
 * and logs failures, while FromJson does the parsing and only reports why it failed. Both halves
 * must parse before a GameData exists, so the lookups work on complete tables. They return
 * pointers into those tables, which the GameData owns, so a caller must not keep one longer than
 * the object.
 */
#include "backend/functions/GameData.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace backend::functions {
namespace {

template <class Record, class Key>
const Record* FindBy(const std::vector<Record>& records, Key Record::*key, std::string_view id) {
    // The scan runs in table order, so of two records with the same ID the first one wins. No
    // match gives null, which callers have to check.
    const auto found =
        std::find_if(records.begin(), records.end(), [&](const Record& record) { return record.*key == id; });
    return found != records.end() ? &*found : nullptr;
}

}  // namespace

std::optional<GameData> GameData::Read(DatabaseAccess& database) {
    const DatabaseReply stored = database.Get(kLocation);
    if (stored.outcome != DatabaseReply::Outcome::Done) {
        engine::Log::Error("[GameData]: the game settings cannot be read: " + stored.problem);
        return std::nullopt;
    }
    Brackwyn::Common::RecordResult<GameData> read = FromJson(stored.value);
    if (!read) {
        engine::Log::Error("[GameData]: " + std::string(kLocation) + " " + read.error);
        return std::nullopt;
    }
    return std::move(read.value);
}

Brackwyn::Common::RecordResult<GameData> GameData::FromJson(const nlohmann::json& settings) {
    using Brackwyn::Common::RecordJson;
    using Result = Brackwyn::Common::RecordResult<GameData>;
    // Both keys are checked before they are read, because operator[] on a const JSON object must
    // not be given a key that is absent.
    if (!settings.is_object() || !settings.contains("GameData") || !settings.contains("ServerTables")) {
        return Result::Failure("holds no \"GameData\" and \"ServerTables\"");
    }
    auto document = RecordJson::FromJson<GameDataDocument>(settings["GameData"]);
    if (!document) {
        return Result::Failure("GameData: " + document.error);
    }
    auto tables = RecordJson::FromJson<ServerTables>(settings["ServerTables"]);
    if (!tables) {
        return Result::Failure("ServerTables: " + tables.error);
    }
    return {GameData(std::move(*document.value), std::move(*tables.value)), {}};
}

std::optional<int> GameData::ItemsLevelMax(int rarity) const {
    const std::vector<int>& caps = document_.Globals.ItemsLevelMax;
    // The rarity is the index into the list. With caps of 10 and 20, rarity 1 gives 20, while
    // rarity 2 and rarity -1 give none. UpgradeItem refuses the upgrade when there is none.
    if (rarity < 0 || static_cast<std::size_t>(rarity) >= caps.size()) {
        return std::nullopt;
    }
    return caps[static_cast<std::size_t>(rarity)];
}

const CarBase* GameData::Car(std::string_view id) const {
    return FindBy(document_.Cars, &CarBase::CarID, id);
}

const ArmorBase* GameData::Armor(std::string_view id) const {
    return FindBy(document_.Armors, &ArmorBase::ID, id);
}

const WeaponBase* GameData::Weapon(std::string_view id) const {
    return FindBy(document_.Weapons, &WeaponBase::ID, id);
}

const LootBoxBaseData* GameData::LootBox(std::string_view id) const {
    return FindBy(document_.LootBoxes, &LootBoxBaseData::ID, id);
}

const InAppProduct* GameData::Product(std::string_view productId) const {
    return FindBy(document_.InAppPurchases, &InAppProduct::ProductID, productId);
}

const GoldPackage* GameData::Package(std::string_view id) const {
    return FindBy(document_.GoldPackages, &GoldPackage::ID, id);
}

const ItemEntry* GameData::Item(std::string_view id) const {
    return FindBy(tables_.Items, &ItemEntry::ID, id);
}

const ItemEntry* GameData::Resource(ResourceType kind) const {
    const auto found = std::find_if(tables_.Items.begin(), tables_.Items.end(), [&](const ItemEntry& item) {
        // The type has to be tested as well, because weapons and armours also fill ResourceType,
        // with the kind their upgrades take. Without it a weapon could be returned as the
        // resource.
        return item.Is(ItemType::Resource) && item.ResourceType == static_cast<int>(kind);
    });
    return found != tables_.Items.end() ? &*found : nullptr;
}

const StageEntry* GameData::Stage(std::string_view id) const {
    return FindBy(tables_.Stages, &StageEntry::ID, id);
}

}  // namespace backend::functions
