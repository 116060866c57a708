/*
 * Breaks a prop on its first hit and removes it after a delay. ContactStep handles cars and
 * TriggerEnterStep bullets; both go through Knock, PlaySound and Die, and Die schedules
 * DisableDestructable. ChangeHealth is a second way to Die, without a knock. The dead flag joins
 * these paths: once set, further hits are ignored. StartStep must have looked up the effect IDs
 * and the body, since an effect with an empty ID is skipped and a prop without a body isn't
 * thrown.
 */
#include "modes/maps/Destructables.h"

#include "combat/bullets/BaseBulletScript.h"
#include "combat/cars/NewCarClass.h"
#include "combat/effects/VFXScript.h"
#include "combat/scene/PoolingManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "interfaces/modes/IGameManager.h"

namespace {

// The car's factor multiplies its velocity, while the other two are velocities themselves, so a
// bullet's push doesn't depend on its speed.
constexpr float kCarKnock = 2.0f;
constexpr float kBulletKnock = 10.0f;
constexpr float kUpKnock = 3.0f;

}  // namespace

void Destructables::StartStep() {
    deathEffectID = VFXScript::IdOf(deathEffect);
    impactEffectID = VFXScript::IdOf(impactEffect);
    if (IGameManager::Instance() != nullptr) {
        if (PoolingManager* pools = PoolingManager::OfMatch()) {
            pools->AddToVFXPoolWithPrefab(deathEffect);
            pools->AddToVFXPoolWithPrefab(impactEffect);
        }
    }
    rBody = Owner().GetComponent<engine::RigidBody>();
}

bool Destructables::OnBreakingLayer(const engine::SceneObject& object) {
    return engine::Engine::Get().Layers().LayerToName(object.Layer()) == kBreakingLayer;
}

void Destructables::ContactStep(const engine::Collision& collision) {
    engine::SceneObject& other = collision.Object();
    // One null covers a prop already dead, a wrong layer and an object that is no car.
    const NewCarClass* car = dead || !OnBreakingLayer(other) ? nullptr : other.GetComponent<NewCarClass>();
    if (car == nullptr) {
        return;
    }
    // A car moving at 10 along z knocks with 3 up and 20 along z. Without a vehicle behaviour only
    // the upward 3 remains.
    const engine::Vec3 velocity =
        car->vehicleBehaviour ? car->vehicleBehaviour->GetVehicleVelocity() : engine::Vec3{0.0f};
    Knock(velocity * kCarKnock + engine::axis::Up * kUpKnock);
    Die();
    PlaySound(HitSound);
}

void Destructables::TriggerEnterStep(engine::Collider& other) {
    const engine::SceneObject& object = other.Owner();
    const BaseBulletScript* bullet =
        dead || !OnBreakingLayer(object) ? nullptr : object.GetComponent<BaseBulletScript>();
    if (bullet == nullptr) {
        return;
    }
    // A bullet facing along z gives 3 up and 10 along z.
    Knock(object.Forward() * kBulletKnock + engine::axis::Up * kUpKnock);
    PlaySound(HitSound);
    Die();
}

void Destructables::Knock(const engine::Vec3& knock) {
    PoolingManager* pools = PoolingManager::OfMatch();
    VFXScript* effect =
        pools != nullptr && !impactEffectID.empty() ? pools->RequestVFX(impactEffectID) : nullptr;
    if (effect != nullptr) {
        const engine::SceneObject* spawn = impactEffectSpawn.Get();
        effect->Owner().SetPosition(spawn != nullptr ? spawn->Position() : Owner().Position());
        effect->Owner().SetForward(engine::Normalize(knock));
    }
    if (engine::RigidBody* body = rBody.Get()) {
        // The knock is added to the motion the prop already has, and as a velocity change it acts
        // the same on light and heavy props.
        body->SetVelocity(body->Velocity() + knock);
    }
}

void Destructables::PlaySound(AudioType sound) const {
    PoolingManager* pools = PoolingManager::OfMatch();
    if (pools != nullptr && pools->AudioObjectsPooler) {
        if (AudioObjectScript* audio = pools->AudioObjectsPooler->GetObject()) {
            audio->PlayPitchedAudio(sound, Owner().Position());
        }
    }
}

void Destructables::PlaceDeathEffect() const {
    PoolingManager* pools = PoolingManager::OfMatch();
    if (VFXScript* effect =
            pools != nullptr && !deathEffectID.empty() ? pools->RequestVFX(deathEffectID) : nullptr) {
        effect->Owner().SetPosition(Owner().Position());
    }
}

void Destructables::Die() {
    // A second pass would schedule another removal, with its sound and effect repeated.
    if (dead) {
        return;
    }
    dead = true;
    // Until the delay ends the prop stays active, so the knock can be seen.
    Invoke("DisableDestructable", delay);
}

void Destructables::DisableDestructable() {
    PlaySound(DeathSound);
    PlaceDeathEffect();
    Owner().SetActive(false);
}

// The value is damage and is subtracted: from 10, a 4 leaves 6 and returns false, then a 6 reaches
// 0 and returns true. The death effect appears on each call, whether or not the prop survives.
// Later calls on a dead prop still lower its health and return true, but Die does nothing more.
bool Destructables::ChangeHealth(float value) {
    health -= value;
    PlaceDeathEffect();
    if (health <= 0.0f) {
        Die();
        return true;
    }
    return false;
}

void Destructables::Describe(engine::TypeBuilder<Destructables>& type) {
    type.Field("deathEffect", &Destructables::deathEffect)
        .Field("impactEffect", &Destructables::impactEffect)
        .Field("impactEffectSpawn", &Destructables::impactEffectSpawn)
        .Field("health", &Destructables::health)
        .Field("damage", &Destructables::damage)
        .Field("score", &Destructables::score)
        .Field("delay", &Destructables::delay)
        .Field("DeathSound", &Destructables::DeathSound)
        .Field("HitSound", &Destructables::HitSound)
        .Operation("DisableDestructable", &Destructables::DisableDestructable);
}
