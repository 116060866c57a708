#pragma once
// The kinds every car and every hit share: what a health change is, whose side a car is on, and which
// status it suffers.

#include <string_view>

#include "engine/core/EnumNames.h"

// What a health change is, passed with every one of them.
enum class DamageType {
    Bullet = 0,         // bullets, thrown boxes
    Lightning = 1,      // paralysis mines, lightning effects of bullets and lasers
    Fire = 2,           // burning ticks, the laser bomb effect
    explosions = 3,     // explosions, mines, falling boxes, bombs, forklift slams
    Bumping = 4,        // ramming
    None = 5,           // developer damage shortcuts
    Death = 6,          // forced kills
    Healing = 7,        // every heal
    Laser = 8,          // laser beams
    Special = 9,        // special attacks
    StatusEffect = 10,  // only the query that asks armour for a shorter status maximum
    Reflection = 11,    // damage sent back by reflection armour; never reflected again
    All = 12,           // never passed; a damage reduction of this type matches every type
};
constexpr auto NamesOf(DamageType) {
    return engine::EnumNames<DamageType>({{DamageType::Bullet, "Bullet"},
                                          {DamageType::Lightning, "Lightning"},
                                          {DamageType::Fire, "Fire"},
                                          {DamageType::explosions, "explosions"},
                                          {DamageType::Bumping, "Bumping"},
                                          {DamageType::None, "None"},
                                          {DamageType::Death, "Death"},
                                          {DamageType::Healing, "Healing"},
                                          {DamageType::Laser, "Laser"},
                                          {DamageType::Special, "Special"},
                                          {DamageType::StatusEffect, "StatusEffect"},
                                          {DamageType::Reflection, "Reflection"},
                                          {DamageType::All, "All"}});
}

// A new car is Unassigned until its own wake-up says which side it is on.
enum class CarType { Player = 0, Enemy = 1, Unassigned = 2 };
constexpr auto NamesOf(CarType) {
    return engine::EnumNames<CarType>(
        {{CarType::Player, "Player"}, {CarType::Enemy, "Enemy"}, {CarType::Unassigned, "Unassigned"}});
}

// A car suffers exactly one of these at a time; Confused has no behaviour.
enum class StatusNames { Healthy = -1, Burning = 0, Confused = 1, Paralyzed = 2, Slowed = 3 };
constexpr auto NamesOf(StatusNames) {
    return engine::EnumNames<StatusNames>({{StatusNames::Healthy, "Healthy"},
                                           {StatusNames::Burning, "Burning"},
                                           {StatusNames::Confused, "Confused"},
                                           {StatusNames::Paralyzed, "Paralyzed"},
                                           {StatusNames::Slowed, "Slowed"}});
}
