/*
 * Keeps a set of live beams in step with one hidden template. Initialize takes the asset's
 * numbers, makes the template, copies it into the first beams and then applies the inherent
 * power-ups. Later changes go to the template first and reach the live beams only when
 * UpdateBullet destroys them and copies it again. Firing itself is just a flag here, which also
 * decides whether the sound is heard.
 */
#include "combat/weapons/LazerWeaponScript.h"

#include <cmath>

#include "combat/cars/NewPlayerCar.h"
#include "combat/effects/VFXScript.h"
#include "combat/scene/PoolingManager.h"
#include "combat/weapons/LazerPowerUpBehaviour.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "interfaces/profile/IGameStatics.h"

namespace {

// Rounds up, so an amount of 2.5 gives three beams; zero or less gives none.
int Count(float amount) {
    return static_cast<int>(std::ceil(amount));
}

}  // namespace

void LazerWeaponScript::WakeStep() {
    const IGameStatics* statics = IGameStatics::Instance();
    engine::AudioSource* audio = laserAudio.Get();
    if (statics != nullptr && audio != nullptr) {
        audio->minDistance = statics->AudioRollOfMinDistance;
        audio->maxDistance = statics->AudioRollOfMaxDistance;
        audio->rolloffMode = statics->AudioRollOfMode;
    }
}

void LazerWeaponScript::CustomUpdate() {
    if (engine::AudioSource* audio = laserAudio.Get()) {
        audio->mute = !Shooting;
    }
}

void LazerWeaponScript::Initialize(WeaponScriptable& weaponDataScriptable, NewPlayerCar& ownerScript) {
    WeaponPrefabScripts::Initialize(weaponDataScriptable, ownerScript);
    // The base class has already bound the weapon to its car. With another kind of asset no
    // template is made, and AddLazer and ResetPowerups then find nothing to work on.
    actualScriptable = dynamic_cast<LazerWeaponScriptable*>(&weaponDataScriptable);
    if (!actualScriptable) {
        engine::Log::Error(
            "A laser is made from a LazerWeaponScriptable, not from " + weaponDataScriptable.AssetId(), this);
        return;
    }
    // Set before the power-ups run further down, so that a change they make to these numbers is
    // not overwritten.
    PierceAmount = actualScriptable->basePierceAmount;
    BaseLength = actualScriptable->baseLength;
    if (engine::SceneObject* beam = engine::Instantiate(actualScriptable->bulletPrefab, kTemplatePosition,
                                                        engine::IdentityRotation())) {
        beam->SetLayer(Owner().Layer());
        currentLaser = beam->GetComponent<LazerBehaviourScript>();
        currentLaser->laserParentScript = this;
        // Only its copies cast; the template only carries the power-ups to them.
        beam->SetActive(false);
    }
    // Needs the template made above, because AddLazer copies it and returns at once without it.
    CreateLazer(actualScriptable->baseBulletAmount);
    NotShooting();
    ActivateInherentPowerups();
    laserContactEffectID = VFXScript::IdOf(impactParticlesPrefab);
    if (::PoolingManager* pools = ::PoolingManager::OfMatch(); pools != nullptr && impactParticlesPrefab) {
        pools->AddToVFXPoolWithPrefab(impactParticlesPrefab);
    }
    // The sound starts unmuted; the next CustomUpdate mutes it if the weapon is not firing.
    if (engine::AudioSource* audio = laserAudio.Get()) {
        audio->Play();
        audio->mute = false;
    }
}

void LazerWeaponScript::AddLazer() {
    const LazerBehaviourScript* beamTemplate = currentLaser.Get();
    const NewPlayerCar* owner = WeaponOwner.Get();
    if (beamTemplate == nullptr || owner == nullptr) {
        return;
    }
    engine::SceneObject* beam =
        engine::Instantiate(engine::Prefab(beamTemplate->Owner()), owner->shootTransform.Get());
    if (beam == nullptr) {
        return;
    }
    beam->SetLocalPosition(engine::Vec3{0.0f});
    LazerBehaviourScript& copy = *beam->GetComponent<LazerBehaviourScript>();
    // The template is switched off, so its copy is switched on here, and only once it knows its
    // weapon.
    copy.laserParentScript = this;
    beam->SetActive(true);
    currentLasers.emplace_back(copy);
    if (currentLasers.size() <= 1) {
        return;
    }
    // The fan is laid out for currentBulletAmount, not for the beams made so far. With 3 beams 10
    // degrees apart the start is 10: the second beam gives -10 and 0, the third completes -10, 0,
    // 10. The amount must therefore be up to date before beams are added.
    const float start = FanStart(currentBulletAmount, currentDegreesBetweenBullets);
    for (std::size_t i = 0; i < currentLasers.size(); ++i) {
        // A beam that is gone keeps its index, so the others hold their places in the fan.
        if (LazerBehaviourScript* laser = currentLasers[i].Get()) {
            const float yaw = -start + static_cast<float>(i) * currentDegreesBetweenBullets;
            laser->Owner().SetLocalRotation(engine::Euler(0.0f, yaw, 0.0f));
        }
    }
}

// Adds to the beams already there; UpdateBullet empties the list first to get an exact number.
void LazerWeaponScript::CreateLazer(float amount) {
    for (int i = 0; i < Count(amount); ++i) {
        AddLazer();
    }
}

// The car calls this every physics step it has a target. The guard lets only the first call of a
// burst reach the base class, so OnShoot is raised once per burst and not once per step.
void LazerWeaponScript::Shoot() {
    if (!Shooting) {
        WeaponPrefabScripts::Shoot();
    }
}

void LazerWeaponScript::NotShooting() {
    if (Shooting) {
        WeaponPrefabScripts::NotShooting();
    }
}

// Touches the template only: live beams keep the components they were copied with until
// UpdateBullet replaces them.
void LazerWeaponScript::ResetPowerups() {
    if (LazerBehaviourScript* beamTemplate = currentLaser.Get()) {
        for (const engine::Ref<LazerPowerUpBehaviour>& powerup : beamTemplate->powerupList) {
            engine::Destroy(powerup.Get());
        }
        beamTemplate->powerupList.clear();
    }
    if (actualScriptable) {
        PierceAmount = actualScriptable->basePierceAmount;
    }
}

void LazerWeaponScript::UpdateBullet() {
    // The old beams leave the list before new ones are made, so that the new fan counts its places
    // from zero.
    while (!currentLasers.empty()) {
        if (LazerBehaviourScript* beam = currentLasers.back().Get()) {
            engine::Destroy(beam->Owner());
        }
        currentLasers.pop_back();
    }
    CreateLazer(currentBulletAmount);
}

// The template was made without a parent, so it does not go with the weapon object and is
// destroyed here.
void LazerWeaponScript::DestroyStep() {
    if (LazerBehaviourScript* beamTemplate = currentLaser.Get()) {
        engine::Destroy(beamTemplate->Owner());
    }
}

void LazerWeaponScript::Describe(engine::TypeBuilder<LazerWeaponScript>& type) {
    type.Base<WeaponPrefabScripts>()
        .Field("enemyAndObstacleLayers", &LazerWeaponScript::enemyAndObstacleLayers)
        .Field("impactParticlesPrefab", &LazerWeaponScript::impactParticlesPrefab, engine::Required)
        .Field("laserAudio", &LazerWeaponScript::laserAudio, engine::Required);
}
