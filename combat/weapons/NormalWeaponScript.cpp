/*
 * Fires volleys through a bullet pool at the weapon's own cadence. Initialize makes the template
 * bullet, the aiming marker and the pool before it applies the inherent power-ups. Each Shoot call
 * then shows the marker and checks the timer, and a due volley is spread by FireVolley and handed
 * to the pool bullet by bullet. Resetting power-ups alters only the template; UpdateBullet is what
 * passes such changes on to the pool.
 */
#include "combat/weapons/NormalWeaponScript.h"

#include <cstddef>

#include "combat/bullets/BulletMovementBehaviour.h"
#include "combat/bullets/PlayerBulletBehaviour.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/AudioManager.h"
#include "combat/scene/PoolingManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace {

// Volley bullets of a weapon with random lifetimes live this much of the asset's lifetime at least.
constexpr float kShortestLife = 0.75f;

}  // namespace

void NormalWeaponScript::Initialize(WeaponScriptable& weaponDataScriptable, NewPlayerCar& ownerScript) {
    WeaponPrefabScripts::Initialize(weaponDataScriptable, ownerScript);
    actualWeaponData = dynamic_cast<NormalWeaponScriptable*>(&weaponDataScriptable);
    // The weapon is already bound to its car by the base class, but without this asset Shoot stops
    // before its volley.
    if (!actualWeaponData) {
        engine::Log::Error("A bullet weapon is made from a NormalWeaponScriptable, not from " +
                               weaponDataScriptable.AssetId(),
                           this);
        return;
    }
    if (engine::SceneObject* bullet = engine::Instantiate(actualWeaponData->bulletPrefab, kTemplatePosition,
                                                          engine::IdentityRotation())) {
        currentBullet = bullet->GetComponent<BaseBulletScript>();
    }
    if (engine::SceneObject* marker =
            engine::Instantiate(actualWeaponData->aimingSpritePrefab, ownerScript.shootTransform.Get())) {
        marker->SetActive(false);
        aimingSprite = *marker;
    }
    PoolingManager* pools = PoolingManager::OfMatch();
    engine::SceneObject* poolParent = pools != nullptr ? &pools->Owner() : Owner().Parent();
    if (engine::SceneObject* pool = engine::Instantiate(actualWeaponData->bulletPoolerPrefab, poolParent)) {
        poolerScript = pool->GetComponent<BulletManagerClass>();
        poolerScript->Initialized(ownerScript);
    }
    // Comes last because power-ups change the template bullet and then ask for the pool to be
    // rebuilt, so both must exist.
    ActivateInherentPowerups();
}

void NormalWeaponScript::Shoot() {
    // The base class raises OnShoot on every call, including those where the timer holds the
    // volley back.
    WeaponPrefabScripts::Shoot();
    if (engine::SceneObject* marker = aimingSprite.Get()) {
        marker->SetActive(true);
    }
    if (!GameTimeReached(shotTimer) || !actualWeaponData || !poolerScript) {
        return;
    }
    // Counted from now and not from the time the volley was due: due at 10.0 but fired at 10.1
    // with a period of 0.5, the next one comes at 10.6. Delays are not made up by extra volleys.
    shotTimer = engine::Time::GameTime() + currentAttackSpeed;
    if (engine::SceneObject* flash = shootingAnimation.Get()) {
        flash->SetActive(true);
    }
    FireVolley();
}

// Relies on Shoot having checked the asset and the pool, and needs the muzzle and the owner to be
// present.
void NormalWeaponScript::FireVolley() {
    const NormalWeaponScriptable& asset = *actualWeaponData;
    const engine::SceneObject& muzzle = *shootingPoint;
    const engine::Vec3 forward = WeaponOwner->shootTransform->Forward();
    // A lone bullet flies straight for the full lifetime, even when the asset asks for random
    // lifetimes.
    if (currentBulletAmount <= 1.0f) {
        FireBullet(muzzle.Position(), forward, asset.baseBulletLifetime);
        return;
    }
    const float start = FanStart(currentBulletAmount, currentDegreesBetweenBullets);
    // A lifetime of 2 seconds gives random lives between 1.5 and 2.
    const float shortest = kShortestLife * asset.baseBulletLifetime;
    float offset = -start;
    float life = engine::Random::Range(shortest, asset.baseBulletLifetime);
    // A fractional amount rounds up: 2.5 fires for i = 0, 1 and 2.
    for (int i = 0; static_cast<float>(i) < currentBulletAmount; ++i) {
        const float lifeTime = asset.randomizeBulletLifetime ? life : asset.baseBulletLifetime;
        // The same offset is an angle for shotgun bullets and a sideways distance for the rest.
        // Three shotgun bullets 10 apart are aimed at -10, 0 and 10 degrees, each shifted by up to
        // a quarter of the start, here 2.5. Otherwise the bullets leave side by side and fly
        // parallel.
        if (asset.shotgunBullets) {
            const float yaw = offset + engine::Random::Range(-start / 4.0f, start / 4.0f);
            FireBullet(muzzle.Position(), engine::AngleAxis(yaw, engine::axis::Up) * forward, lifeTime);
        } else {
            FireBullet(muzzle.Position() + muzzle.Right() * offset, forward, lifeTime);
        }
        life = engine::Random::Range(shortest, asset.baseBulletLifetime);
        offset += currentDegreesBetweenBullets;
    }
}

// Damage is read at the moment of the shot, so boosts count for bullets fired while they last. The
// car's velocity goes along with the bullet, and a car without a vehicle counts as standing still.
// The sound plays per bullet, so a volley of three asks for it three times.
void NormalWeaponScript::FireBullet(const engine::Vec3& position, const engine::Vec3& direction,
                                    float lifeTime) {
    NewPlayerCar& owner = *WeaponOwner;
    const Tarvo::VehicleController::VehicleBehaviour* vehicle = owner.vehicleBehaviour.Get();
    const engine::Vec3 velocity = vehicle != nullptr ? vehicle->GetVehicleVelocity() : engine::Vec3{0.0f};
    poolerScript->ShootBullet(position, direction, actualWeaponData->baseBulletSpeed, CurrentDamage(),
                              velocity, lifeTime, &owner, Owner().Layer());
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayInGameSFXOneShot(AudioType::Bullet2, owner.vehicleAudio.Get());
    }
}

// The timer is left alone, so letting go and firing again does not shorten the wait for the next
// volley.
void NormalWeaponScript::NotShooting() {
    WeaponPrefabScripts::NotShooting();
    if (engine::SceneObject* marker = aimingSprite.Get()) {
        marker->SetActive(false);
    }
}

void NormalWeaponScript::ResetPowerups() {
    if (BaseBulletScript* bullet = currentBullet.Get()) {
        // The predicate also destroys what it removes, which works because std::erase_if applies
        // it exactly once to each entry. Inherent power-ups and entries whose component is already
        // gone stay in the list.
        std::erase_if(bullet->collectedPowerups, [](const engine::Ref<PlayerBulletBehaviour>& entry) {
            PlayerBulletBehaviour* powerup = entry.Get();
            if (powerup == nullptr || powerup->IsAnInherentPowerup) {
                return false;
            }
            engine::Destroy(*powerup);
            return true;
        });
    }
    ResetMovementBehaviour();
}

void NormalWeaponScript::ResetMovementBehaviour() {
    BaseBulletScript* bullet = currentBullet.Get();
    if (bullet == nullptr) {
        return;
    }
    BulletMovementBehaviour* movement = bullet->MovementBehaviour.Get();
    // Cleared before the component is destroyed, so that the template does not go on referring to
    // it; the pointer is taken first because the reset loses it.
    bullet->MovementBehaviour.Reset();
    engine::Destroy(movement);
}

void NormalWeaponScript::UpdateBullet() {
    if (BulletManagerClass* pool = poolerScript.Get()) {
        pool->UpdateSpawnedBullet();
    }
}

// Adds no fields of its own, since Initialize fills in this class's references.
void NormalWeaponScript::Describe(engine::TypeBuilder<NormalWeaponScript>& type) {
    type.Base<WeaponPrefabScripts>();
}
