#pragma once
// An enemy's flame thrower: while the enemy runs no attack and its target is in range, after its
// cooldown, it shows a cone that fills over its anticipation, pauses, then sprays fire for 2 s. The
// spray's particles set the player's car burning through the gun's particle collider. The gun is
// made from its template on the enemy at the first frame and outlined with the enemy's car.

#include <vector>

#include "combat/scene/AudioManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Graphic.h"

class BaseEnemyClass;
class FlameThrowerGun;

class EnemyFlameThrowerComponent : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<EnemyFlameThrowerComponent>& type);

    // Of the attack: the pause after the cone has filled, and the spray.
    static constexpr float kPauseSeconds = 0.25f;
    static constexpr float kSpraySeconds = 2.0f;

    engine::Prefab flamethrowerPrefab;
    engine::Ref<engine::SceneObject> gunLocation;  // where the gun sits on the enemy
    engine::Ref<FlameThrowerGun> flameThrowerScript;
    engine::Ref<BaseEnemyClass> ownerScript;
    float attackTimer = 0.0f;  // game time of the next possible attack
    float attackCooldown = 0.0f;
    float anticipationAmount = 0.0f;  // seconds the cone takes to fill
    engine::SequenceHandle anticipationRoutine;
    engine::Vec3 gunDefaultPosition{0.0f};

    void StartStep() override;
    void FrameStep() override;
    // The enemy's end of action: the attack stops at once.
    void EndAction();

private:
    engine::Sequence Attack();
    void ShowCone(bool shown);
};

class FlameThrowerGun : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FlameThrowerGun>& type);

    // Of the cone above the ground.
    static constexpr float kConeHeight = 1.25f;

    engine::Ref<EnemyFlameThrowerComponent> GunOwner;
    std::vector<engine::Ref<engine::ParticleSystem>> flamethrowerParticles;
    std::vector<float> defaultEmissionRate;       // each system's rate, recorded at the first frame
    engine::Ref<engine::Image> anticipationCone;  // its parent is the cone holder
    engine::Ref<engine::SceneObject> coneHolder;
    engine::Ref<AudioObjectScript> loopedAudio;
    engine::Ref<engine::RigidBody> GunRBody;
    std::vector<engine::Ref<engine::Renderer>> FlamethrowerMeshes;  // outlined with the enemy

    void StartStep() override;
    // Spray on (the looping sound and the recorded rates) or off (silent, rates 0).
    void ControlFlameThrower(bool val);
};

// On the object of the spray's particle system, whose collisions it hears.
class FlameThrowerColliderScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FlameThrowerColliderScript>& type);

    engine::Ref<FlameThrowerGun> ColliderOwner;

    void ParticleCollisionStep(engine::SceneObject& other) override;
};
