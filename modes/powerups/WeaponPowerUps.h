#pragma once
// The power-ups that change how a player car's shots act: they put an on-hit component on the
// weapon's template bullet (combat/bullets/BulletPowerupEffects.h) or template beam
// (combat/weapons/LazerPowerupEffects.h), or strengthen the one a first pick put there, and then
// rebuild the bullets or beams from the template. The boomerang changes the flight, the fire trail the
// car itself. A weapon of any other type is reported and left alone.

#include <memory>
#include <string>

#include "combat/effects/VFXScript.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "interfaces/modes/PowerUp.h"
#include "interfaces/modes/PowerUpBehaviour.h"

class LazerWeaponScript;
class NormalWeaponScript;

// A kind with a road for each weapon type: the equipped weapon's type picks it.
class WeaponPowerUp : public PowerUpBehaviour {
public:
    void ActivatePowerUp(NewPlayerCar& powerupOwner) override;

protected:
    virtual void OnBulletWeapon(NormalWeaponScript& weapon, NewPlayerCar& powerupOwner) = 0;
    virtual void OnLaser(LazerWeaponScript& weapon, NewPlayerCar& powerupOwner) = 0;
};

class PiercePowerupScriptable : public PowerUp {
public:
    static void Describe(engine::TypeBuilder<PiercePowerupScriptable>& type);
    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    int PierceAmount = 0;  // cars a shot passes through
};

class PiercePowerUp : public WeaponPowerUp {
protected:
    void OnBulletWeapon(NormalWeaponScript& weapon, NewPlayerCar& powerupOwner) override;
    void OnLaser(LazerWeaponScript& weapon, NewPlayerCar& powerupOwner) override;
};

class BouncePowerupScriptable : public PowerUp {
public:
    static void Describe(engine::TypeBuilder<BouncePowerupScriptable>& type);
    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    int bounceAmount = 0;  // hits of a bullet
};

// On a laser, a second beam; a later pick changes nothing there.
class BouncePowerUp : public WeaponPowerUp {
protected:
    void OnBulletWeapon(NormalWeaponScript& weapon, NewPlayerCar& powerupOwner) override;
    void OnLaser(LazerWeaponScript& weapon, NewPlayerCar& powerupOwner) override;
};

class BoomerangPowerupScriptable : public PowerUp {
public:
    static void Describe(engine::TypeBuilder<BoomerangPowerupScriptable>& type);
    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    engine::AssetRef<PowerUp> InherentPierce;  // applied with every pick on a bullet weapon
    float Distance = 0.0f;                     // units out and back; a laser gains a third in length
};

class BoomerangePowerup : public WeaponPowerUp {
protected:
    void OnBulletWeapon(NormalWeaponScript& weapon, NewPlayerCar& powerupOwner) override;
    void OnLaser(LazerWeaponScript& weapon, NewPlayerCar& powerupOwner) override;
};

class BombPowerupScriptable : public PowerUp {
public:
    static void Describe(engine::TypeBuilder<BombPowerupScriptable>& type);
    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    float damageModifier = 0.0f;
    engine::Prefab BombExplosionVFX;  // a pooled effect
};

class BombPowerUp : public WeaponPowerUp {
protected:
    void OnBulletWeapon(NormalWeaponScript& weapon, NewPlayerCar& powerupOwner) override;
    void OnLaser(LazerWeaponScript& weapon, NewPlayerCar& powerupOwner) override;

private:
    // The blast's pool, made once per match, and its id.
    std::string BlastID() const;
};

class LightningDamagePowerScriptable : public PowerUp {
public:
    static void Describe(engine::TypeBuilder<LightningDamagePowerScriptable>& type);
    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    int HitCount = 0;  // cars a chain reaches
    float DamageModifier = 0.0f;
    ::VFXType VFXType = VFXType::LightningPowerupEffect;
    int Number = 0;
    std::string LightningVFXID;  // the kind's name and the number, made on every load

    void MakeLightningVFXID();
};

class LightningPowerUp : public WeaponPowerUp {
protected:
    void OnBulletWeapon(NormalWeaponScript& weapon, NewPlayerCar& powerupOwner) override;
    void OnLaser(LazerWeaponScript& weapon, NewPlayerCar& powerupOwner) override;
};

class IgnitePowerUpScriptable : public PowerUp {
public:
    static void Describe(engine::TypeBuilder<IgnitePowerUpScriptable>& type);
    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    float duration = 0.0f;  // seconds of burning
};

class IgnitePassiveAbility : public WeaponPowerUp {
protected:
    void OnBulletWeapon(NormalWeaponScript& weapon, NewPlayerCar& powerupOwner) override;
    void OnLaser(LazerWeaponScript& weapon, NewPlayerCar& powerupOwner) override;
};

class FireTrailPowerupScriptable : public PowerUp {
public:
    static void Describe(engine::TypeBuilder<FireTrailPowerupScriptable>& type);
    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    engine::Prefab FireTrailPoolerPrefab;  // the segment pool, made once per match
    engine::Prefab FireTrailPrefab;        // the trail put on the car
    float TrailDuration = 0.0f;            // seconds
};

// A burning trail behind the car; a later pick makes it burn harder.
class FireTrailPowerUp : public PowerUpBehaviour {
public:
    void ActivatePowerUp(NewPlayerCar& powerupOwner) override;
};
