#include "profile/GameStatics.h"

#include "engine/content/TypeRegistry.h"
#include "interfaces/menus/ILanguageSelector.h"

namespace {

// What a new player starts with; every piece at level 1.
constexpr std::string_view kNewPlayerCar = "LaraCar";
constexpr std::string_view kNewPlayerWeapon = "Damage_Common_FastMachineGun";
constexpr std::string_view kNewPlayerArmor = "Armor_Common_BasicArmor";
constexpr int kNewPlayerLevel = 1;

}  // namespace

GameStatics* GameStatics::Instance() {
    return dynamic_cast<GameStatics*>(IGameStatics::Instance());
}

void GameStatics::WakeStep() {
    ClaimInstance();
    if (IsDifferentFromInstanceObject()) {
        return;
    }
    ILanguageSelector::OnLanguageChanged().Clear();
}

const Item* GameStatics::GetItem(std::string_view id) const {
    return DropsScriptable ? DropsScriptable->GetItem(id) : nullptr;
}

IGameStatics::EquippedIDs GameStatics::Equipped() const {
    return {std::string(kNewPlayerCar), std::string(kNewPlayerWeapon), std::string(kNewPlayerArmor)};
}

IGameStatics::InventoryItem GameStatics::FindItem(std::string_view id) const {
    return {DropsScriptable ? DropsScriptable->GetItem(id) : nullptr, kNewPlayerLevel};
}

CarStatsScriptable* GameStatics::FindCarInOriginal(std::string_view id) const {
    return CarsSciptable ? CarsSciptable->FindCarInOriginal(id) : nullptr;
}

void GameStatics::Describe(engine::TypeBuilder<GameStatics>& type) {
    type.Base<IGameStatics>()
        .Field("CarsSciptable", &GameStatics::CarsSciptable, engine::Required)
        .Field("DropsScriptable", &GameStatics::DropsScriptable, engine::Required);
}
