#pragma once
// The bullet weapon: it fires volleys of pooled bullets at its own cadence. It keeps one template
// bullet made from its asset, never fired; every bullet it fires is a copy of that template from a
// pool of its own. Power-ups change the template (on-hit and movement components) and then ask the
// weapon to rebuild its pool, so that every later copy carries the change.

#include "combat/bullets/BaseBulletScript.h"
#include "combat/bullets/BulletManagerClass.h"
#include "combat/weapons/WeaponPrefabScripts.h"
#include "combat/weapons/WeaponScriptable.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

class NormalWeaponScript : public WeaponPrefabScripts {
public:
    static void Describe(engine::TypeBuilder<NormalWeaponScript>& type);

    // Where the template bullet waits, out of everyone's way, until its first physics step switches
    // it off.
    static constexpr engine::Vec3 kTemplatePosition{0.0f, 100.0f, 0.0f};

    engine::Ref<BaseBulletScript> currentBullet;  // the template bullet
    engine::AssetRef<NormalWeaponScriptable> actualWeaponData;
    engine::Ref<BulletManagerClass> poolerScript;   // the weapon's bullet pool
    engine::Ref<engine::SceneObject> aimingSprite;  // the aiming marker, under the owner's shoot transform

    // The template bullet, the aiming marker, the pool (under the match's pools, else beside the
    // weapon) and the inherent power-ups.
    void Initialize(WeaponScriptable& weaponDataScriptable, NewPlayerCar& ownerScript) override;
    // Shows the marker on every call; fires a volley once the period since the last one has passed.
    void Shoot() override;
    void NotShooting() override;
    // Keeps only the template's inherent power-ups, and drops its movement component.
    void ResetPowerups() override;
    void UpdateBullet() override;
    void ResetMovementBehaviour();

private:
    void FireVolley();
    void FireBullet(const engine::Vec3& position, const engine::Vec3& direction, float lifeTime);
};
