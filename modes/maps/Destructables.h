#pragma once
// A breakable prop of a map: the first hit by a car or a bullet on the "Player" layer knocks it away
// with a hit effect and sound, and it disappears `delay` seconds later with its death effect.

#include <string>

#include "combat/scene/AudioManager.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

class Destructables : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Destructables>& type);

    // The layer whose cars and bullets break props: the user's.
    static constexpr std::string_view kBreakingLayer = "Player";

    engine::Prefab deathEffect;   // carries a VFXScript
    engine::Prefab impactEffect;  // carries a VFXScript
    engine::Ref<engine::SceneObject> impactEffectSpawn;
    float health = 0.0f;
    float damage = 0.0f;
    int score = 0;
    bool dead = false;
    float delay = 0.0f;  // game seconds between the hit and the disappearance
    engine::Ref<engine::RigidBody> rBody;
    AudioType DeathSound = AudioType::None;
    AudioType HitSound = AudioType::None;
    std::string deathEffectID;
    std::string impactEffectID;

    void StartStep() override;
    void ContactStep(const engine::Collision& collision) override;
    void TriggerEnterStep(engine::Collider& other) override;

    // True when the prop has died of it.
    bool ChangeHealth(float value);
    // Once only: the prop goes `delay` seconds later.
    void Die();
    void DisableDestructable();

private:
    static bool OnBreakingLayer(const engine::SceneObject& object);
    // The knock of a hit: the effect turned along it, the prop thrown by it.
    void Knock(const engine::Vec3& knock);
    void PlaySound(AudioType sound) const;
    void PlaceDeathEffect() const;
};
