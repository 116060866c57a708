#pragma once
// The kinds every enemy shares: the role it was spawned in, what kind of enemy an asset describes,
// and the points around a car that a driving enemy chases.

#include "engine/core/EnumNames.h"

// The role an enemy was spawned in; the spawner writes it on every spawn, a death sets it back.
enum class EnemyCategory {
    Normal = 0,
    MiniBoss = 1,    // takes half the damage of special attacks
    Boss = 2,        // a quarter of it, and dies through the boss finale
    ExtraSpawn = 3,  // spawned by another enemy: its death pays no wave rewards
};
constexpr auto NamesOf(EnemyCategory) {
    return engine::EnumNames<EnemyCategory>({{EnemyCategory::Normal, "Normal"},
                                             {EnemyCategory::MiniBoss, "MiniBoss"},
                                             {EnemyCategory::Boss, "Boss"},
                                             {EnemyCategory::ExtraSpawn, "ExtraSpawn"}});
}

// The kind of an enemy asset; its name is part of the asset's ID.
enum class EnemyType {
    NormalEnemy = 0,
    ShootingEnemy = 1,
    SpawningEnemy = 2,
    ChargingEnemy = 3,
    HealingEnemy = 4,
    RocketBoss = 5,
    mineEnemy = 6,
    HeliBoss = 7,
    MatryushkaBoss = 8,
    TrainBoss = 9,
    Forklift = 10,
};
constexpr auto NamesOf(EnemyType) {
    return engine::EnumNames<EnemyType>({{EnemyType::NormalEnemy, "NormalEnemy"},
                                         {EnemyType::ShootingEnemy, "ShootingEnemy"},
                                         {EnemyType::SpawningEnemy, "SpawningEnemy"},
                                         {EnemyType::ChargingEnemy, "ChargingEnemy"},
                                         {EnemyType::HealingEnemy, "HealingEnemy"},
                                         {EnemyType::RocketBoss, "RocketBoss"},
                                         {EnemyType::mineEnemy, "mineEnemy"},
                                         {EnemyType::HeliBoss, "HeliBoss"},
                                         {EnemyType::MatryushkaBoss, "MatryushkaBoss"},
                                         {EnemyType::TrainBoss, "TrainBoss"},
                                         {EnemyType::Forklift, "Forklift"}});
}

// The named points around a car; each name is also the point's name among the car's surrounding
// points.
enum class PlayerSide { Left = 0, Right = 1, Bottom = 2, Front = 3, Player = 4 };
constexpr auto NamesOf(PlayerSide) {
    return engine::EnumNames<PlayerSide>({{PlayerSide::Left, "Left"},
                                          {PlayerSide::Right, "Right"},
                                          {PlayerSide::Bottom, "Bottom"},
                                          {PlayerSide::Front, "Front"},
                                          {PlayerSide::Player, "Player"}});
}
