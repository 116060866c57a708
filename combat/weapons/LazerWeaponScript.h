#pragma once
// The laser: a weapon that fires one or more continuous beams instead of bullets. It keeps a template
// beam, never shown, to which laser power-ups add their components; its live beams are copies of it
// under the owning car's shoot transform, fanned out by the weapon's step. The beam sound loops while
// the weapon lives and is muted while it does not fire.

#include <vector>

#include "combat/weapons/LazerBehaviourScript.h"
#include "combat/weapons/WeaponPrefabScripts.h"
#include "combat/weapons/WeaponScriptable.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Object.h"

class LazerWeaponScript : public WeaponPrefabScripts {
public:
    static void Describe(engine::TypeBuilder<LazerWeaponScript>& type);

    // Where the template beam is made, out of everyone's way.
    static constexpr engine::Vec3 kTemplatePosition{0.0f, 100.0f, 0.0f};

    std::vector<engine::Ref<LazerBehaviourScript>> currentLasers;  // the live beams, in the order made
    engine::Ref<LazerBehaviourScript> currentLaser;                // the template beam
    int PierceAmount = 0;                                          // cars one beam tags at most
    engine::AssetRef<LazerWeaponScriptable> actualScriptable;
    engine::LayerMask enemyAndObstacleLayers = 0;  // nothing reads it
    engine::Prefab impactParticlesPrefab;          // the contact effect, pooled by the match
    engine::Ref<engine::AudioSource> laserAudio;   // the looping beam sound
    std::string laserContactEffectID;
    float BaseLength = 0.0f;  // units: a beam's length when it ends on no car

    void WakeStep() override;
    // Mutes the beam sound exactly while the weapon does not fire.
    void CustomUpdate() override;
    // The template beam, the beams, the inherent power-ups, the contact effect and the sound.
    void Initialize(WeaponScriptable& weaponDataScriptable, NewPlayerCar& ownerScript) override;
    void Shoot() override;
    void NotShooting() override;
    // Drops the template's power-ups and the pierce they gave.
    void ResetPowerups() override;
    // New beams from the current template, the old ones gone with their tags.
    void UpdateBullet() override;
    void DestroyStep() override;

    // One more beam, and the fan laid out anew.
    void AddLazer();
    void CreateLazer(float amount);
};
