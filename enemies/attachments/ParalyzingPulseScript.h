#pragma once
// An enemy's paralysing pulse: whenever its cooldown has run out and the enemy runs no attack, it
// plays its anticipation and then paralyses every car of its target layers within its radius. It
// shares the enemy's attacking flag, so it never overlaps the enemy's or another add-on's attack.

#include "engine/anim/ParticleSystem.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

class BaseEnemyClass;

class ParalyzingPulseScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ParalyzingPulseScript>& type);

    // Seconds of paralysis a pulse gives.
    static constexpr float kParalysisSeconds = 5.0f;

    float coolDown = 0.0f;
    engine::LayerMask targetLayers = 0;
    engine::Ref<BaseEnemyClass> ownerScript;
    float radius = 12.0f;
    float attackTimer = 0.0f;                               // game time of the next pulse
    engine::Ref<engine::ParticleSystem> pulseAnticipation;  // made at wake
    engine::Ref<engine::ParticleSystem> explosionEffect;
    engine::Prefab explosionEffectPrefab;
    engine::Prefab pulseAnticipationPrefab;
    engine::SequenceHandle actionRoutine;

    void WakeStep() override;
    void FrameStep() override;
    void Pulse();
    // The enemy's end of action: the pulse stops at once.
    void EndAction();

private:
    engine::Sequence PulseSequence();
};
