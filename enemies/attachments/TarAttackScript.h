#pragma once
// Tar pools: pooled puddles the fire and tar mines and the barrels leave on the ground. A normal pool
// slows the cars of the "Player" layer that stand in it, a burning one sets them burning; a pool's
// kind is fixed when its pool makes it. Its animation drops it ("Drop"), starts its looping sound
// (ActivateTarSound) and at its end switches it off, back in its pool.

#include <vector>

#include "combat/scene/AudioManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Gradient.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

class NewCarClass;

class TarAttackScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TarAttackScript>& type);

    // The uniform scale a pool goes back to when it is switched off.
    static constexpr float kRestingScale = 3.0f;

    engine::Ref<NewCarClass> OwnerScript;  // whom the pool's statuses are credited to
    engine::Ref<engine::Animator> tarAnimator;
    engine::Ref<engine::SceneObject> smokeEffect;  // shown on burning pools only
    engine::Ref<engine::SceneObject> FireEffect;
    engine::Ref<engine::Renderer> PoolMaterial;  // the puddle
    engine::Ref<engine::ParticleSystem> TarBubbleEffect;
    engine::Ref<engine::ParticleSystem> TarBubblePopEffect;
    engine::Gradient NormalTarPoolColor;
    engine::Color NormalTarBubblePopColor;
    engine::Gradient BurningTarPoolColor;
    engine::Color BurningTarBubblePopColor;
    engine::AssetRef<engine::Material> BurningTarPoolMaterial;
    engine::AssetRef<engine::Material> NormalTarPoolMaterial;
    engine::Ref<AudioObjectScript> loopedAudio;
    bool burning = false;
    float Damage = 0.0f;  // handed to the statuses the pool causes

    // The user has placed, scaled and switched on the pool.
    void ActivateAnimationWithoutRandomScale(float damage, NewCarClass* owner);
    void ActivateAnimation(NewCarClass* owner);
    void EnRage();
    void RemoveRage();
    // Its animation's event.
    void ActivateTarSound();
    void DisableStep() override;

private:
    void Look(bool burningLook);
    void Drop();
};

// The pool's trigger: what stands in it gets the pool's status every physics step.
class ActualTarScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ActualTarScript>& type);

    engine::Ref<TarAttackScript> tarParentScript;

    void TriggerStayStep(engine::Collider& other) override;
};

// The scene's tar pools, normal and burning, made by the fire and tar mines when the scene has none.
class TarObjectsPooler : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TarObjectsPooler>& type);

    // Made of each kind at the first frame, and added when none of a kind is free.
    static constexpr int kFirstCount = 20;
    static constexpr int kGrowth = 10;

    std::vector<engine::Ref<TarAttackScript>> NormalTarList;
    std::vector<engine::Ref<TarAttackScript>> BurningTarList;
    engine::Prefab tarPrefab;

    // The registered pool; null, after "Tar pool pooler is null", when there is none.
    static TarObjectsPooler* Instance();

    TarAttackScript* RequestTarPool();
    TarAttackScript* RequestBurningTarPool();
    void GenerateTarPools(int count);
    void GenerateBurningTarPools(int count);

    void WakeStep() override;
    void StartStep() override;

private:
    TarAttackScript* Request(std::vector<engine::Ref<TarAttackScript>>& list,
                             void (TarObjectsPooler::*grow)(int));
    void Generate(std::vector<engine::Ref<TarAttackScript>>& list, int count, bool burningPools);
};
