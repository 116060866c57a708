#pragma once
// The homing rocket of the rockets special and its pool. A rocket leaves its owner pointing straight
// up, speeds up for two seconds and turns ever harder toward its one target, which it strikes once it
// is within a unit of it; a target that dies or goes first leaves the rocket harmless. It goes back to
// its pool by switching itself off.

#include <optional>

#include "common/ObjectPooler.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "interfaces/common/PoolObjectBase.h"

class NewCarClass;

class RocketTest : public Brackwyn::Common::PoolObjectBase {
public:
    static void Describe(engine::TypeBuilder<RocketTest>& type);

    engine::Ref<engine::SceneObject> Target;  // the target car's object
    engine::Ref<NewCarClass> TargetScript;
    bool ded = true;  // in its pool, or done
    bool Initialized = false;
    engine::Ref<NewCarClass> rocketOwner;
    engine::Ref<engine::RigidBody> RBody;
    bool Moving = false;
    float squaredDistance = 9999.0f;  // to the target, as of the last step
    float distanceCheck = 0.25f;      // nothing reads it
    float timer = 0.0f;               // game seconds when it starts to turn
    float MovingStartTimer = 0.0f;    // game seconds of the launch
    float delay = 0.1f;               // seconds it flies straight
    float Speed = 1500.0f;            // units a second per unit of physics step
    float RotationSpeed = 6.0f;       // grows while it flies
    float defaultRotationSpeed = 6.0f;

    // Launches it from the owner, pointing up, at the target.
    void AssignTarget(NewCarClass& target, NewCarClass& owner);
    void StartStep() override;
    void PhysicsStep() override;
    // Back to its pool: done, its references cleared, still.
    void DisableRocket();
};

// The match's one pool of rockets, made under the match's pools the first time a rockets special is
// set up.
class SpecialAttackRocketPooler : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SpecialAttackRocketPooler>& type);

    static constexpr int kInitialRockets = 5;

    std::optional<Brackwyn::Common::ObjectPooler<RocketTest>> RocketPool;
    engine::Prefab RocketPrefab;

    // The live pool; null when there is none or it has been destroyed.
    static SpecialAttackRocketPooler* Instance() { return instance_.Get(); }

    // A second pool destroys itself; the first takes the slot and makes its rockets.
    void WakeStep() override;
    // The first free rocket, switched on.
    RocketTest* RequestRocket();

private:
    static inline engine::Ref<SpecialAttackRocketPooler> instance_;
};
