#pragma once
// The pooled area blast of the count-down explosions that a boss lays: a ground marker that grows to
// the blast's radius, whose animation calls Explode and then switches the object off again (back in
// its pool). The blast hurts every car within one and a half times its radius.

#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "interfaces/common/PoolObjectBase.h"

class NewCarClass;

class ExplosionScript : public Brackwyn::Common::PoolObjectBase {
public:
    static void Describe(engine::TypeBuilder<ExplosionScript>& type);

    // The blast reaches this many times the marker's radius.
    static constexpr float kReach = 1.5f;

    float Damage = 0.0f;
    float Radius = 0.0f;                                  // of the marker: its scale
    engine::Ref<engine::Animator> markerAnimation;        // its bool "Explode" starts the count-down
    engine::Ref<engine::SceneObject> explosionParticles;  // off until the blast
    engine::LayerMask playerLayer = 0;                    // the cars it hurts
    engine::Ref<NewCarClass> ExplosionOwner;              // the hitter of every car it hurts

    void WakeStep() override;
    // Stores the three, scales the marker to the radius and switches the explosion on.
    void Initialize(float damage, float radius, NewCarClass* explosionOwner);
    void EnableAnimation();
    // Once in a match: the sound, and every car on playerLayer within reach hurt by the owner.
    void Explode();
};
