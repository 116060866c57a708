#pragma once
// The damage boost on a player car's weapon object: while the match runs it waits `duration` seconds,
// then raises the weapon's damage factor by damageModifier for `duration` seconds, and so on. The end
// of a wave (wave mode) or the car's death (versus) cuts a running boost short.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class IWaveManager;
class NewPlayerCar;

class TemporaryDamageBoostScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TemporaryDamageBoostScript>& type);

    float duration = 0.0f;        // seconds of each pause and of each boost
    float damageModifier = 0.0f;  // added to the weapon's damage factor while the boost is on
    bool boostActive = false;
    engine::Ref<NewPlayerCar> ownerScript;
    bool initialized = false;

    // Joins the wave manager's reset in the wave mode, the car's death in the versus mode.
    void Initialize(NewPlayerCar& owner);
    void FrameStep() override;
    void ActivateDamageBoost();
    // Ends a running boost; a call while it is off takes nothing away.
    void TurnOffDamageBoost();
    // Leaves both events and takes a running boost back with it.
    void DestroyStep() override;

private:
    engine::Ref<IWaveManager> waveManager_;  // whose reset it joined
};
