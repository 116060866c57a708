#pragma once
// A burning trail behind a car: the trail's points, as they are added, are cut into pooled burning
// segments (a box between each two points) that burn the cars of the owner's target layers standing
// in them, at least 250 a burn. The trail emits between the car's ready and death events, and every
// segment turns itself off when the trail's points would have faded. The fire-trail power-up gives
// it to the player's car; the nesting-doll boss carries it.

#include <vector>

#include "combat/scene/DelayDisable.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

class FireTrailScript;
class NewCarClass;

class FireTrailComponent : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FireTrailComponent>& type);

    // The trail's seconds when the component sets itself up.
    static constexpr float kOwnDuration = 4.0f;

    engine::Prefab poolerPrefab;  // the segment pool, made when the scene has none
    engine::Prefab trailPrefab;   // holds the trail renderer
    engine::Ref<engine::TrailRenderer> trail;
    std::vector<engine::Vec3> trailPositions;      // this frame's points
    std::vector<engine::Vec3> lastTrailPositions;  // the previous frame's
    engine::Ref<NewCarClass> ownerScript;
    std::vector<engine::Ref<FireTrailScript>> SpawnedFire;  // the segments burning now
    float FireDamageModifier = 1.0f;
    bool UseCustomAwake = true;  // when false it sets itself up at wake with a 4 s trail

    void WakeStep() override;
    void CustomAwake(float duration);
    void AlterDamage(float modifier) { FireDamageModifier = modifier; }
    void TurnOnTrail();
    // The trail stops and every burning segment turns off, including those placed this frame.
    void DisableAllFire();
    void LateFrameStep() override;
    // Places a segment for each point the trail added since the previous frame.
    void CheckListChanges();
    // A segment between the point at `index` and the one before it; nothing for the first point.
    void RequestAndPlaceBox(std::size_t index);
};

class FireTrailScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FireTrailScript>& type);

    // The least damage a segment's burning is given, however weak its owner.
    static constexpr float kLeastBurnDamage = 250.0f;
    // Of the segment's box and of its particles' shape, besides its length.
    static constexpr float kBoxHeight = 2.0f;
    static constexpr float kBoxDepth = 0.8f;
    static constexpr float kShapeHeight = 0.8f;
    static constexpr float kShapeDepth = 0.2f;

    engine::Ref<engine::BoxCollider> collider;
    std::vector<engine::Ref<engine::ParticleSystem>> particleList;
    engine::Ref<NewCarClass> ownerScript;
    engine::Ref<FireTrailComponent> OwnerComponent;
    engine::Ref<DelayDisable> DisableScript;

    void StartStep() override;
    // Leaves its owner's list as it turns off.
    void DisableFire();
    void TriggerStayStep(engine::Collider& other) override;
};

class FireTrailPooler : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FireTrailPooler>& type);

    static constexpr int kFirstCount = 100;
    static constexpr int kGrowth = 10;

    engine::Prefab segmentPrefab;
    std::vector<engine::Ref<FireTrailScript>> pooledList;  // in creation order

    // The registered pool, or null.
    static FireTrailPooler* Instance();

    // A segment switched on, to turn itself off `duration` seconds later.
    FireTrailScript* RequestObject(float duration);
    void CreateObjects(int amount);

    void WakeStep() override;
    void StartStep() override;
};
