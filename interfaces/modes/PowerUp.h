#pragma once
// The data asset of one power-up kind, and the maker of its run-time behaviour (PowerUpBehaviour.h).
// The type lives here because combat reads the armour power-ups' values and makes their behaviours.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/EnumNames.h"

class PowerUpBehaviour;

enum class PowerUpTypes {
    Damage = 0,
    LesserDamage = 1,
    AttackSpeed = 2,
    LesserAttackSpeed = 3,
    BulletAmount = 4,
    Health = 5,
    LesserHealth = 6,
    HealthRecovery = 7,
    Bounce = 8,
    Bomb = 9,
    Ignite = 10,
    Electric = 11,
    AttackBoost = 12,
    Pierce = 13,
    Armor = 14,
    SpecialFiller = 15,
};
constexpr auto NamesOf(PowerUpTypes) {
    return engine::EnumNames<PowerUpTypes>({{PowerUpTypes::Damage, "Damage"},
                                            {PowerUpTypes::LesserDamage, "LesserDamage"},
                                            {PowerUpTypes::AttackSpeed, "AttackSpeed"},
                                            {PowerUpTypes::LesserAttackSpeed, "LesserAttackSpeed"},
                                            {PowerUpTypes::BulletAmount, "BulletAmount"},
                                            {PowerUpTypes::Health, "Health"},
                                            {PowerUpTypes::LesserHealth, "LesserHealth"},
                                            {PowerUpTypes::HealthRecovery, "HealthRecovery"},
                                            {PowerUpTypes::Bounce, "Bounce"},
                                            {PowerUpTypes::Bomb, "Bomb"},
                                            {PowerUpTypes::Ignite, "Ignite"},
                                            {PowerUpTypes::Electric, "Electric"},
                                            {PowerUpTypes::AttackBoost, "AttackBoost"},
                                            {PowerUpTypes::Pierce, "Pierce"},
                                            {PowerUpTypes::Armor, "Armor"},
                                            {PowerUpTypes::SpecialFiller, "SpecialFiller"}});
}

class PowerUp : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<PowerUp>& type);

    // Pure, so that content can name the type but not make one.
    ~PowerUp() override = 0;

    std::vector<std::string> powerupName;             // English, then Arabic
    int powerUpID = 0;                                // unique within a table
    int allowedStack = 0;                             // picks allowed in one run; 0 or less: never offered
    std::vector<int> conflictList;                    // ids never offered together with this one
    std::string powerUpSprite;                        // the large icon
    std::string SmallPowerupSprite;                   // the small icon over a versus-mode car
    PowerUpTypes PowerUpType = PowerUpTypes::Damage;  // for whoever edits the data
    int GoldPrice = 0;
    int GemPrice = 0;
    int MovementPriority = 0;
    bool SpawnsSmallIcon = true;
    bool AllowedInPVP = true;

    // A fresh run-time behaviour of the kind's own class, not yet initialised with this asset.
    virtual std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const = 0;
    // The English name, for messages; empty when the asset has none.
    std::string EnglishName() const { return powerupName.empty() ? std::string() : powerupName.front(); }

protected:
    PowerUp() = default;
};

inline PowerUp::~PowerUp() = default;
