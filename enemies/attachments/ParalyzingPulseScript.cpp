/*
 * Lets an enemy fire a timed area pulse beside its own attacks. FrameStep waits until the cooldown
 * has passed and the owner's attacking flag is clear, takes that flag and starts PulseSequence,
 * which waits out the anticipation, calls Pulse and gives the flag back. WakeStep has to run
 * first, as it finds the owner, makes both effects and subscribes EndAction, which can cut the
 * sequence short.
 */
#include "enemies/attachments/ParalyzingPulseScript.h"

#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/base/BaseEnemyClass.h"
#include "enemies/scene/Hazards.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

// Null when instantiation fails or the new object carries no particle system itself; the users of
// both effects test for it.
engine::ParticleSystem* MakeEffect(const engine::Prefab& effect, engine::SceneObject* parent) {
    engine::SceneObject* object = engine::Instantiate(effect, parent, false);
    return object != nullptr ? object->GetComponent<engine::ParticleSystem>() : nullptr;
}

}  // namespace

void ParalyzingPulseScript::WakeStep() {
    ownerScript = GetComponent<BaseEnemyClass>();
    BaseEnemyClass* owner = ownerScript.Get();
    const Tarvo::VehicleController::VehicleBehaviour* vehicle =
        owner != nullptr ? owner->vehicleBehaviour.Get() : nullptr;
    engine::SceneObject* body = vehicle != nullptr ? vehicle->vehicleBody.Get() : nullptr;
    pulseAnticipation = MakeEffect(pulseAnticipationPrefab, body);
    explosionEffect = MakeEffect(explosionEffectPrefab, body);
    if (engine::ParticleSystem* explosion = explosionEffect.Get()) {
        explosion->Owner().SetRotation(engine::Euler(-90.0f, 0.0f, 0.0f));
    }
    if (owner != nullptr) {
        owner->callOnEndAction.Add(this, &ParalyzingPulseScript::EndAction);
    }
}

void ParalyzingPulseScript::FrameStep() {
    BaseEnemyClass* owner = ownerScript.Get();
    if (owner == nullptr || attackTimer >= engine::Time::GameTime() || owner->attacking ||
        actionRoutine.Running()) {
        return;
    }
    // Counted from the start of the anticipation and kept when EndAction cuts the pulse short:
    // with a cooldown of 8, a pulse begun at 20 allows the next one after 28.
    attackTimer = engine::Time::GameTime() + coolDown;
    owner->attacking = true;
    actionRoutine = StartSequence(PulseSequence());
}

engine::Sequence ParalyzingPulseScript::PulseSequence() {
    float anticipation = 0.0f;
    if (engine::ParticleSystem* wind = pulseAnticipation.Get()) {
        wind->Play();
        anticipation = wind->duration;
    }
    co_await engine::WaitSeconds(anticipation);
    Pulse();
    if (BaseEnemyClass* owner = ownerScript.Get()) {
        owner->attacking = false;
    }
    actionRoutine.Reset();
}

void ParalyzingPulseScript::Pulse() {
    if (engine::ParticleSystem* explosion = explosionEffect.Get()) {
        // Set at each pulse so that the effect follows the present radius: 12 gives a scale of 12.
        explosion->Owner().SetLocalScale(engine::Vec3{radius});
        explosion->Play(true);
    }
    const engine::Vec3 position = Owner().Position();
    Hazards::PlaySound(AudioType::WaveSpecial, position);
    BaseEnemyClass* owner = ownerScript.Get();
    // Damage and credit come from the owner, so without one the pulse is only seen and heard.
    if (owner == nullptr) {
        return;
    }
    for (engine::Collider* collider :
         engine::PhysicsWorld::Get().OverlapSphere(position, radius, targetLayers)) {
        if (NewCarClass* car = collider->Owner().GetComponent<NewCarClass>()) {
            car->ApplyStatusEffect(StatusNames::Paralyzed, kParalysisSeconds, owner->GetDamage(1.0f), owner);
        }
    }
}

void ParalyzingPulseScript::EndAction() {
    // Stopped before the flag is cleared, so the sequence cannot resume later and pulse during
    // another attack.
    StopSequence(actionRoutine);
    actionRoutine.Reset();
    if (BaseEnemyClass* owner = ownerScript.Get()) {
        owner->attacking = false;
    }
}

void ParalyzingPulseScript::Describe(engine::TypeBuilder<ParalyzingPulseScript>& type) {
    type.Field("coolDown", &ParalyzingPulseScript::coolDown)
        .Field("targetLayers", &ParalyzingPulseScript::targetLayers)
        .Field("radius", &ParalyzingPulseScript::radius, engine::Positive)
        .Field("explosionEffectPrefab", &ParalyzingPulseScript::explosionEffectPrefab, engine::Required)
        .Field("pulseAnticipationPrefab", &ParalyzingPulseScript::pulseAnticipationPrefab, engine::Required);
}
