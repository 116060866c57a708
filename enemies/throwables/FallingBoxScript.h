#pragma once
// The pooled crate that drops on a car: placed above its target, it follows the target's x and z
// until its animation stops it, then the animation calls Explode and at its end switches the object
// off (back in its pool). The blast hurts every car of the box's layers within its radius.

#include <optional>

#include "common/ObjectPooler.h"
#include "common/Singleton.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "interfaces/common/PoolObjectBase.h"

class NewCarClass;

class FallingBoxScript : public Brackwyn::Common::PoolObjectBase {
public:
    static void Describe(engine::TypeBuilder<FallingBoxScript>& type);

    // Share of the remaining gap to the target closed per second of frame time (clamped to all of it).
    static constexpr float kFollowRate = 3.0f;
    // The ground marker's scale per unit of radius.
    static constexpr float kMarkerScale = 0.25f;

    float Damage = 0.0f;
    engine::Ref<engine::SceneObject> VFXTransform;  // the ground marker, scaled by the radius
    float Radius = 0.0f;
    engine::Ref<engine::SceneObject> Target;  // one of the target car's surrounding points
    engine::LayerMask playerLayer = 0;        // the layers the blast hurts
    bool StopFollowing = false;
    engine::Ref<NewCarClass> BoxOwner;  // the enemy that dropped it: the hitter

    // Over the target (at the box's own height), marker scaled, switched on. A target is required.
    void Initialize(float damage, float radius, engine::SceneObject& target, NewCarClass* owner);
    void FrameStep() override;
    // Its animation's events.
    void StopFollowingFunc() { StopFollowing = true; }
    void Explode();
};

// The scene's falling boxes, made by the enemies that drop them when the scene has none.
class FallingBoxPoolerScript : public Brackwyn::Common::Instancer<FallingBoxPoolerScript> {
public:
    static void Describe(engine::TypeBuilder<FallingBoxPoolerScript>& type);

    std::optional<Brackwyn::Common::ObjectPooler<FallingBoxScript>> FallingBoxPooler;  // made at wake
    engine::Prefab FallingBoxPrefab;

    void WakeStep() override;
    // A box of the pool, initialised over `target`; null only when the template is broken.
    FallingBoxScript* RequestExplosion(float damage, float radius, engine::SceneObject& target,
                                       NewCarClass* owner);
};
