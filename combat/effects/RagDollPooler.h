#pragma once
// Ragdoll figures thrown out of the last enemy of a wave: one pooler per scene hands out a free
// figure, which poses itself, flies off and switches itself off 2.5 s of game time later.

#include <vector>

#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"

class RagDollScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RagDollScript>& type);

    std::vector<engine::Ref<engine::SceneObject>> Joints;
    std::vector<engine::Vec3> DefaultPositions;  // world pose of each joint, recorded by Initialize
    std::vector<engine::Quat> DefaultRotations;
    engine::Ref<engine::RigidBody> Hip;  // the body that is thrown

    // Records each joint's world pose.
    void Initialize();
    // Poses, places, switches on and throws the figure.
    void ResetRagDoll(const engine::Vec3& position, const engine::Vec3& throwDirection);
    // Sends the hip up along the figure's own up axis and along `throwDirection`, with its sound,
    // and schedules TurnOffRagdoll.
    void ThrowBody(const engine::Vec3& throwDirection);
    void TurnOffRagdoll();
};

class RagDollPooler : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RagDollPooler>& type);

    engine::Prefab RagDollPrefab;
    std::vector<engine::Ref<RagDollScript>> RagDollPool;

    // The scene's pooler; null, with a line in the log, when there is none.
    static RagDollPooler* Instance();

    // The first figure that is switched off; when every one is in flight, more are made first.
    RagDollScript* RequestRagDolls();
    // Makes `amount` more figures, switched off.
    void GenerateRagDolls(int amount);

    void WakeStep() override;
    void StartStep() override;

private:
    static inline engine::Ref<RagDollPooler> instance;
};
