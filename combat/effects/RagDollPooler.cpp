/*
 * Throws rag-doll figures into the air and reuses them from a growing pool. A caller takes a
 * figure with RequestRagDolls and starts it with ResetRagDoll, which restores its pose, switches
 * it on and throws it. A timer later switches it off, and being inactive is what makes it free
 * again, so no call hands it back.
 */
#include "combat/effects/RagDollPooler.h"

#include "combat/scene/AudioManager.h"
#include "combat/scene/PoolingManager.h"
#include "common/GrowingPool.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

constexpr int kPoolStep = 5;            // figures made at the start and whenever all are in flight
constexpr float kUpThrowSpeed = 25.0f;  // along the figure's own up axis
constexpr float kThrowScale = 5.0f;     // times the throw direction
constexpr float kFlightSeconds = 2.5f;  // game time from a throw to the switch-off

}  // namespace

void RagDollScript::Initialize() {
    DefaultPositions.clear();
    DefaultRotations.clear();
    for (const engine::Ref<engine::SceneObject>& joint : Joints) {
        // An empty joint still gets an entry, which keeps these lists in step with Joints by
        // index.
        DefaultPositions.push_back(joint ? joint->Position() : engine::Vec3{0.0f});
        DefaultRotations.push_back(joint ? joint->Rotation() : engine::IdentityRotation());
    }
}

void RagDollScript::ResetRagDoll(const engine::Vec3& position, const engine::Vec3& throwDirection) {
    // The pose is restored before the figure is switched on, so it does not appear in the twisted
    // shape of its last flight. The second bound covers a figure with no recorded pose.
    for (std::size_t i = 0; i < Joints.size() && i < DefaultPositions.size(); ++i) {
        if (engine::SceneObject* joint = Joints[i].Get()) {
            joint->SetPositionAndRotation(DefaultPositions[i], DefaultRotations[i]);
        }
    }
    Owner().SetActive(true);
    Owner().SetPosition(position);
    if (engine::RigidBody* hip = Hip.Get()) {
        hip->SetPosition(position);
    }
    ThrowBody(throwDirection);
}

void RagDollScript::ThrowBody(const engine::Vec3& throwDirection) {
    engine::RigidBody* hip = Hip.Get();
    PoolingManager* pools = PoolingManager::OfMatch();
    // Only the sound depends on the pools; without them the figure is still thrown.
    if (hip != nullptr && pools != nullptr && pools->AudioObjectsPooler) {
        if (AudioObjectScript* sound = pools->AudioObjectsPooler->GetObject()) {
            sound->PlayPitchedAudioTargeted(AudioType::Weeeeeeee, hip->Owner());
        }
    }
    if (hip != nullptr) {
        // Replaces any speed left from the last flight. An upright figure thrown along (1, 0, 0)
        // gets (5, 25, 0); the direction is not normalised, so a longer one throws harder.
        hip->SetVelocity(Owner().Up() * kUpThrowSpeed + throwDirection * kThrowScale);
    }
    // The name must match the operation registered in Describe.
    Invoke("TurnOffRagdoll", kFlightSeconds);
}

void RagDollScript::TurnOffRagdoll() {
    Owner().SetActive(false);
}

RagDollPooler* RagDollPooler::Instance() {
    RagDollPooler* live = instance.Get();
    if (live == nullptr) {
        engine::Log::Info("RagDollPooler wasnt created yet so please create one");
    }
    return live;
}

// A figure handed out still counts as free until ResetRagDoll switches it on, so reset it before
// requesting another.
RagDollScript* RagDollPooler::RequestRagDolls() {
    return GrowingPool::FirstFree(RagDollPool, GrowingPool::IsInactive,
                                  [this] { GenerateRagDolls(kPoolStep); });
}

void RagDollPooler::GenerateRagDolls(int amount) {
    // Each figure records its pose as it is made, before any throw can bend it.
    GrowingPool::Grow(RagDollPool, RagDollPrefab, &Owner(), amount,
                      [](RagDollScript& ragdoll) { ragdoll.Initialize(); });
}

void RagDollPooler::WakeStep() {
    // The first live pooler stays; a later one destroys its own object and leaves the instance
    // alone.
    if (instance && instance.Get() != this) {
        engine::Destroy(Owner());
        return;
    }
    instance = this;
}

void RagDollPooler::StartStep() {
    GenerateRagDolls(kPoolStep);
}

void RagDollScript::Describe(engine::TypeBuilder<RagDollScript>& type) {
    type.Field("Joints", &RagDollScript::Joints)
        .Field("Hip", &RagDollScript::Hip)
        .Operation("TurnOffRagdoll", &RagDollScript::TurnOffRagdoll);
}

void RagDollPooler::Describe(engine::TypeBuilder<RagDollPooler>& type) {
    type.Field("RagDollPrefab", &RagDollPooler::RagDollPrefab);
}
