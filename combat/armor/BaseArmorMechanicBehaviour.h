#pragma once
// Armour behaviours: components on a player car that answer each incoming hit. They reduce it,
// reflect part of it, evade it, block it with a shield, heal the car at each wave start or shorten
// statuses. An armour power-up adds one to the car's object and sorts it into the car's
// ArmorBehaviourList, highest priority first; the car's health change asks them in that order
// (DecideHit), and a new status asks the first status-duration behaviour for its maximum.

#include <string>
#include <vector>

#include "combat/cars/CarTypes.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

class ArmorPowerupScriptable;
class IWaveManager;
class NewCarClass;
class NewPlayerCar;

enum class ArmorTypes {
    BumpingArmor = 0,  // no behaviour: its power-up adds to the car's bumping damage
    DamageReduction = 1,
    Evasion = 2,
    DamageReflection = 3,
    HealthRegen = 4,
    Shield = 5,
    StatusDurationReduction = 6,
};
constexpr auto NamesOf(ArmorTypes) {
    return engine::EnumNames<ArmorTypes>({{ArmorTypes::BumpingArmor, "BumpingArmor"},
                                          {ArmorTypes::DamageReduction, "DamageReduction"},
                                          {ArmorTypes::Evasion, "Evasion"},
                                          {ArmorTypes::DamageReflection, "DamageReflection"},
                                          {ArmorTypes::HealthRegen, "HealthRegen"},
                                          {ArmorTypes::Shield, "Shield"},
                                          {ArmorTypes::StatusDurationReduction, "StatusDurationReduction"}});
}

// A behaviour's answer to a hit: let it through with FloatValueToPrint, or stop it and show
// StringValueToPrint.
struct HitDecision {
    std::string StringValueToPrint;
    float FloatValueToPrint = 0.0f;  // the resulting change value
    bool HitOrMiss = false;          // true lets the hit through

    bool operator==(const HitDecision& other) const = default;
};

class BaseArmorMechanicBehaviour : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BaseArmorMechanicBehaviour>& type);

    int ArmorPriority = 0;  // higher is asked first
    int EffectValue = 0;    // the kind's strength: a percentage, a chance out of 100 or seconds
    ArmorTypes ArmorMechanicType = ArmorTypes::BumpingArmor;
    engine::Ref<NewPlayerCar> ArmorOwner;

    // Copies the asset's type, priority and strength and keeps the owner.
    virtual void InitializeBehaviour(const ArmorPowerupScriptable& armorData, NewPlayerCar& owner);
    virtual void ActivateArmor();
    virtual void UpdateArmor();
    virtual void DeActivateArmor();
    // `runningValue` is the change so far (negative for damage), `incomingValue` the change as it
    // arrived. The base lets the hit through unchanged.
    virtual HitDecision ReductionEffect(float runningValue, float incomingValue, NewCarClass* hitter,
                                        DamageType type);

    // Adds `behaviour` to the owner's list and sorts the list by priority, highest first; equal
    // priorities keep their order of adding.
    void SortArmorBehaviourList(BaseArmorMechanicBehaviour& behaviour);

    // A hit on a car with these behaviours, asked in list order: each decision that lets the hit
    // through hands its value to the next; the first that stops it is the answer. A damaging hit
    // stays damage or none, however much the reductions sum to. A forced kill
    // (Death) is never softened: it goes through untouched without asking anyone.
    static HitDecision DecideHit(const std::vector<engine::Ref<BaseArmorMechanicBehaviour>>& behaviours,
                                 float changeValue, NewCarClass* hitter, DamageType type);

protected:
    // The hit goes on with `runningValue`.
    static HitDecision LetThrough(float runningValue);
};

// Takes EffectValue percent of the incoming value off a hit of its damage type (of any with All).
class DamageReductionArmorBehaviour : public BaseArmorMechanicBehaviour {
public:
    static void Describe(engine::TypeBuilder<DamageReductionArmorBehaviour>& type);

    DamageType DamageReductionType = DamageType::Bullet;

    void InitializeBehaviour(const ArmorPowerupScriptable& armorData, NewPlayerCar& owner) override;
    HitDecision ReductionEffect(float runningValue, float incomingValue, NewCarClass* hitter,
                                DamageType type) override;
};

// Sends EffectValue percent of the running value back to the hitter; the owner still takes it all.
class DamageReflectionArmorBehaviour : public BaseArmorMechanicBehaviour {
public:
    static void Describe(engine::TypeBuilder<DamageReflectionArmorBehaviour>& type);

    engine::Color ReflectionColor = engine::colors::White;  // of the "Reflect" text

    void InitializeBehaviour(const ArmorPowerupScriptable& armorData, NewPlayerCar& owner) override;
    HitDecision ReductionEffect(float runningValue, float incomingValue, NewCarClass* hitter,
                                DamageType type) override;
};

// Evades a hit when a roll of 0 to 99 is at most EffectValue.
class EvasionArmorBehaviour : public BaseArmorMechanicBehaviour {
public:
    static void Describe(engine::TypeBuilder<EvasionArmorBehaviour>& type);

    HitDecision ReductionEffect(float runningValue, float incomingValue, NewCarClass* hitter,
                                DamageType type) override;
};

// Heals HealAmount at a wave start when a roll of 0 to 99 is at most EffectValue.
class HealthRegenArmorBehaviour : public BaseArmorMechanicBehaviour {
public:
    static void Describe(engine::TypeBuilder<HealthRegenArmorBehaviour>& type);

    float HealAmount = 0.0f;

    void InitializeBehaviour(const ArmorPowerupScriptable& armorData, NewPlayerCar& owner) override;
    void ActivateArmor() override;
    void DeActivateArmor() override {}
    void DestroyStep() override;

private:
    engine::Ref<IWaveManager> waveManager_;  // the wave rules whose wave start it joined
};

// Down for ShieldDownTime seconds, up for EffectValue seconds, and so on; blocks every hit while up.
class ShieldArmorBehaviour : public BaseArmorMechanicBehaviour {
public:
    static void Describe(engine::TypeBuilder<ShieldArmorBehaviour>& type);

    float ShieldDownTime = 0.0f;  // seconds
    bool Shielded = false;

    void InitializeBehaviour(const ArmorPowerupScriptable& armorData, NewPlayerCar& owner) override;
    void ActivateArmor() override;
    void DeActivateArmor() override;
    HitDecision ReductionEffect(float runningValue, float incomingValue, NewCarClass* hitter,
                                DamageType type) override;
};

// Takes EffectValue percent off the longest a status lasts on the car.
class StatusDurationReductionArmorBehaviour : public BaseArmorMechanicBehaviour {
public:
    static void Describe(engine::TypeBuilder<StatusDurationReductionArmorBehaviour>& type);

    HitDecision ReductionEffect(float runningValue, float incomingValue, NewCarClass* hitter,
                                DamageType type) override;
};

// An empty component that armour content carries.
class ArmorSystem : public engine::Component {};
