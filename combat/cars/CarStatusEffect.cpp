/*
 * Runs the burning, paralysis and slowing that a car can suffer. A constructor sets the effect up,
 * Tick spends its time, and EndState takes the effect back and returns the car to its default
 * state. The base class keeps the duration within its maximum at the start and drives the user's
 * status bar. Each derived Tick draws the bar through the base before taking time off, and each
 * derived EndState clears the bar the same way first.
 */
#include "combat/cars/CarStatusEffect.h"

#include <algorithm>
#include <cmath>

#include "combat/armor/BaseArmorMechanicBehaviour.h"
#include "combat/cars/NewCarClass.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/cars/PlayerEffects.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Time.h"
#include "interfaces/hud/IInGameControlsUIScript.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/IGameManager.h"

namespace {

constexpr float kBurnInterval = 0.5f;      // seconds between burn ticks
constexpr float kBurnDamageShare = 0.05f;  // of the applied damage, dealt by each tick
constexpr float kSlowBurnDivisor = 3.0f;

// Summed frame times can end a hair short of the target; the tolerance keeps that from costing
// another frame.
bool Reached(float elapsed, float target) {
    return elapsed + NewCarClass::kTimerTolerance >= target;
}
bool RunOut(float remaining) {
    return remaining <= NewCarClass::kTimerTolerance;
}

void StopParticles(const engine::Ref<engine::ParticleSystem>& particles) {
    if (engine::ParticleSystem* system = particles.Get()) {
        system->Stop(true);
    }
}

}  // namespace

CarStatusEffect::CarStatusEffect(NewCarClass& owner, NewCarClass* applier, float requestedDuration)
    : ownerScript(owner), ApplyerScript(applier) {
    // Clamped before armour lowers the maximum, so a new status keeps up to the full 3.5 s; the
    // lowered maximum caps later re-applications and scales the bar.
    duration = std::clamp(requestedDuration, 0.0f, kLongestDuration);
    // Just the first behaviour of this kind counts, because the loop stops there.
    for (const engine::Ref<BaseArmorMechanicBehaviour>& behaviour : owner.ArmorBehaviourList) {
        if (behaviour && behaviour->ArmorMechanicType == ArmorTypes::StatusDurationReduction) {
            MaxDuration =
                behaviour->ReductionEffect(MaxDuration, MaxDuration, nullptr, DamageType::StatusEffect)
                    .FloatValueToPrint;
            break;
        }
    }
    // Hidden here first; the derived constructor runs after this one and shows its own color and
    // icon.
    if (IInGameControlsUIScript* controls = StatusBar(true)) {
        if (engine::SceneObject* holder = controls->StatusEffectUIHolder.Get()) {
            holder->SetActive(false);
        }
    }
}

void CarStatusEffect::Tick() {
    if (IInGameControlsUIScript* controls = StatusBar(true)) {
        if (engine::Image* bar = controls->StatusEffectDurationBar.Get()) {
            // A burn takes time off duration only at its damage ticks, so localTimer is subtracted
            // to let the bar sink smoothly between them. The other statuses lower duration every
            // frame and leave localTimer alone.
            bar->SetFillAmount((duration - localTimer) / MaxDuration);
        }
    }
}

void CarStatusEffect::EndState() {
    if (IInGameControlsUIScript* controls = StatusBar(false)) {
        if (engine::SceneObject* holder = controls->StatusEffectUIHolder.Get()) {
            holder->SetActive(false);
        }
        if (engine::Image* bar = controls->StatusEffectDurationBar.Get()) {
            bar->SetFillAmount(0.0f);
        }
    }
}

// Null means there is no bar to draw: no match, no in-run interface, or a car that isn't the
// user's. Callers then skip the drawing, so other cars can carry the same statuses without
// touching the user's screen.
IInGameControlsUIScript* CarStatusEffect::StatusBar(bool playerTypeOnly) const {
    const NewCarClass* owner = ownerScript.Get();
    const IGameManager* match = IGameManager::Instance();
    if (owner == nullptr || match == nullptr || (playerTypeOnly && owner->CarType != CarType::Player)) {
        return nullptr;
    }
    const NewCarClass* userCar = match->UserCar.Get();
    const IUIManager* inRunInterface = IUIManager::OfMatch();
    if (userCar != owner || inRunInterface == nullptr) {
        return nullptr;
    }
    return inRunInterface->GameControlsScript.Get();
}

void CarStatusEffect::ShowOnStatusBar(bool playerTypeOnly, engine::Color IInGameControlsUIScript::*color,
                                      std::string IInGameControlsUIScript::*sprite) {
    IInGameControlsUIScript* controls = StatusBar(playerTypeOnly);
    if (controls == nullptr) {
        return;
    }
    if (engine::SceneObject* holder = controls->StatusEffectUIHolder.Get()) {
        holder->SetActive(true);
    }
    if (engine::Image* bar = controls->StatusEffectDurationBar.Get()) {
        bar->SetFillAmount(duration / MaxDuration);
        bar->color = controls->*color;
    }
    if (engine::Image* icon = controls->StatusEffectIcon.Get()) {
        icon->sprite = controls->*sprite;
    }
}

void CarStatusEffect::ReturnOwnerToDefault() {
    if (NewCarClass* owner = ownerScript.Get()) {
        owner->currentState = owner->defaultState;
    }
}

void CarStatusEffect::CountDown() {
    duration -= engine::Time::DeltaTime();
    if (RunOut(duration)) {
        EndState();
    }
}

BurningStatus::BurningStatus(NewCarClass& owner, NewCarClass* applier, float requestedDuration, float damage)
    : CarStatusEffect(owner, applier, requestedDuration), DefaultDuration(requestedDuration) {
    statusName = StatusNames::Burning;
    intervals = kBurnInterval;
    ShowOnStatusBar(false, &IInGameControlsUIScript::BurningStatusColor,
                    &IInGameControlsUIScript::BurningSprite);
    // Damage 200 gives 200 * 0.05 = 10 at each half-second tick, and 10 / 3, floored to 3, in the
    // slow phase.
    Damage = damage * kBurnDamageShare;
}

void BurningStatus::Tick() {
    CarStatusEffect::Tick();
    // At exactly half the two steps cancel and the tick stays full.
    const float remaining = duration / MaxDuration;
    // The slow phase is the lower half of the maximum, not of this burn: with a maximum of 3.5 s
    // it holds from 1.75 s down, so a burn of 1 s starts in it. SlowBurn makes the division happen
    // once per phase.
    if (remaining <= 0.5f && !SlowBurn) {
        SlowBurn = true;
        Damage /= kSlowBurnDivisor;
    }
    // When duration has been raised above half again, the burn gets its full damage back.
    if (remaining >= 0.5f && SlowBurn) {
        SlowBurn = false;
        Damage *= kSlowBurnDivisor;
    }
    localTimer += engine::Time::DeltaTime();
    if (Reached(localTimer, intervals)) {
        // Floored so that a tick takes whole points; Damage itself keeps its fraction for the
        // switch between phases.
        ownerScript->ChangeHealth(-std::floor(Damage), DamageType::Fire, ApplyerScript.Get(), false);
        // The whole time since the last tick comes off, not just 0.5 s, so a late frame doesn't
        // lengthen the burn.
        duration -= localTimer;
        localTimer = 0.0f;
    }
    // Time comes off at ticks alone, so a burn of 0.3 s still deals one tick before it ends.
    if (RunOut(duration)) {
        EndState();
    }
}

void BurningStatus::EndState() {
    CarStatusEffect::EndState();
    ReturnOwnerToDefault();
    if (const ::PlayerEffects* effects = ownerScript ? ownerScript->PlayerEffects.Get() : nullptr) {
        StopParticles(effects->BurnEffect);
    }
}

ParalyzedStatus::ParalyzedStatus(NewCarClass& owner, NewCarClass* applier, float requestedDuration)
    : CarStatusEffect(owner, applier, requestedDuration) {
    // EndState gives the attack back, so a paralysis has to end through it.
    owner.CanAttack = false;
    statusName = StatusNames::Paralyzed;
    ShowOnStatusBar(true, &IInGameControlsUIScript::ParalyzedStatusColor,
                    &IInGameControlsUIScript::ParalyzedSprite);
}

void ParalyzedStatus::Tick() {
    CarStatusEffect::Tick();
    CountDown();
}

void ParalyzedStatus::EndState() {
    CarStatusEffect::EndState();
    if (NewCarClass* owner = ownerScript.Get()) {
        owner->CanAttack = true;
        ReturnOwnerToDefault();
        if (const ::PlayerEffects* effects = owner->PlayerEffects.Get()) {
            StopParticles(effects->ParalysisEffect);
        }
    }
}

SlowedStatus::SlowedStatus(NewCarClass& owner, NewCarClass* applier, float requestedDuration)
    : CarStatusEffect(owner, applier, requestedDuration) {
    // MovementPenalty is given a top speed, not an amount to take off; EndState undoes the slowing
    // by passing the default top speed the same way.
    if (Tarvo::VehicleController::VehicleBehaviour* vehicle = owner.vehicleBehaviour.Get()) {
        vehicle->MovementPenalty(kSlowedTopSpeed);
    }
    statusName = StatusNames::Slowed;
    ShowOnStatusBar(true, &IInGameControlsUIScript::SlowedStatusColor,
                    &IInGameControlsUIScript::SlowedSprite);
}

void SlowedStatus::Tick() {
    CarStatusEffect::Tick();
    CountDown();
}

void SlowedStatus::EndState() {
    CarStatusEffect::EndState();
    if (NewCarClass* owner = ownerScript.Get()) {
        if (Tarvo::VehicleController::VehicleBehaviour* vehicle = owner->vehicleBehaviour.Get()) {
            vehicle->MovementPenalty(vehicle->DefaultMaxSpeed());
        }
    }
    ReturnOwnerToDefault();
}
