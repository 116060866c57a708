#pragma once
// The on-hit components that power-ups put on a weapon's template bullet, and so on every copy of it:
// piercing and bouncing decide where the bullet goes after a hit, the bomb, the lightning and the
// fire act on the cars around the hit. The counters a flight uses up come back from their defaults
// each time the bullet returns to its pool.

#include <string>

#include "combat/bullets/PlayerBulletBehaviour.h"
#include "engine/content/Describe.h"

// Passes through PierceAmount cars, each hit a quarter of the base damage weaker than the one before.
class PierceEffect : public PlayerBulletBehaviour {
public:
    static void Describe(engine::TypeBuilder<PierceEffect>& type);

    int PierceAmount = 0;         // cars this flight may still pass through
    int DefaultPierceAmount = 0;  // the amount each flight starts with

    void MovementBehaviour(NewCarClass& other) override;
    void DisableStep() override;
};

// Turns toward the nearest other car within 20 units after each hit, at most bounceAmount hits, each
// half the base damage weaker than the one before.
class BounceEffect : public PlayerBulletBehaviour {
public:
    static void Describe(engine::TypeBuilder<BounceEffect>& type);

    static constexpr float kReach = 20.0f;

    int bounceAmount = 0;         // hits this flight may still make
    int defaultBounceAmount = 0;  // the amount each flight starts with

    void MovementBehaviour(NewCarClass& other) override;
    void DisableStep() override;
};

// A bullet that kills an enemy blasts the other enemies within 5 units by the killed one's maximum
// health times damageModifier.
class BombEffect : public PlayerBulletBehaviour {
public:
    static void Describe(engine::TypeBuilder<BombEffect>& type);

    static constexpr float kReach = 5.0f;

    float damageModifier = 0.0f;
    std::string VFXID;  // the blast

    void EnemyHit(NewCarClass& other) override;
};

// Lightning on the struck car, the bullet's damage times damageModifier, and a chain to at most
// defaultHitCount other cars within 5 units at half that.
class NormalWeaponLightningEffect : public PlayerBulletBehaviour {
public:
    static void Describe(engine::TypeBuilder<NormalWeaponLightningEffect>& type);

    static constexpr float kReach = 5.0f;

    int HitCount = 0;
    int defaultHitCount = 0;
    float damageModifier = 0.0f;
    std::string VFXID;  // shown over every car the lightning strikes

    void EnemyHit(NewCarClass& other) override;
    void DisableStep() override;
};

// Sets the struck car burning for `duration` seconds with the bullet's damage.
class IgniteNormalWeaponEffect : public PlayerBulletBehaviour {
public:
    static void Describe(engine::TypeBuilder<IgniteNormalWeaponEffect>& type);

    float duration = 0.0f;  // seconds

    void EnemyHit(NewCarClass& other) override;
};
