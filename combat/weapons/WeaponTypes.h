#pragma once
// What every weapon and bullet shares: which weapon component a weapon object carries, what a bullet
// is, and how their timers tell that a moment has come.

#include "engine/core/EnumNames.h"
#include "engine/core/Time.h"

// Which weapon component the weapon object carries; the owner aims by it.
enum class WeaponTypes { NormalBullet = 0, Lazer = 1 };
constexpr auto NamesOf(WeaponTypes) {
    return engine::EnumNames<WeaponTypes>(
        {{WeaponTypes::NormalBullet, "NormalBullet"}, {WeaponTypes::Lazer, "Lazer"}});
}

// The first half of a bullet's identity text.
enum class BulletType { Normal = 0, Explodey = 1, SpinnyShooty = 2, Box = 3 };
constexpr auto NamesOf(BulletType) {
    return engine::EnumNames<BulletType>({{BulletType::Normal, "Normal"},
                                          {BulletType::Explodey, "Explodey"},
                                          {BulletType::SpinnyShooty, "SpinnyShooty"},
                                          {BulletType::Box, "Box"}});
}

// True once the game time has reached `dueTime`. Game time is a sum of steps, so a timer set one
// period ahead counts as reached on the step that lands on it, within the engine's tolerance.
inline bool GameTimeReached(float dueTime) {
    return engine::Time::GameTimeExact() + engine::kTimeTolerance >= dueTime;
}
