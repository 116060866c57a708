#pragma once
// The one status a car suffers at a time: its own Healthy default, or a timed burn, paralysis or slow
// applied by hazards and weapon effects. Statuses are plain objects the car makes and ticks each
// frame (NewCarClass::ApplyStatusEffect); on the user's car they also drive the status bar of the
// in-run controls.

#include <string>

#include "combat/cars/CarTypes.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

class NewCarClass;
class IInGameControlsUIScript;

class CarStatusEffect {
public:
    // The longest a status lasts before armour shortens it, in seconds.
    static constexpr float kLongestDuration = 3.5f;

    engine::Ref<NewCarClass> ownerScript;    // the car that suffers it
    engine::Ref<NewCarClass> ApplyerScript;  // the car that applied it, credited with burn damage
    StatusNames statusName = StatusNames::Healthy;
    float duration = 0.0f;                 // seconds left
    float intervals = 0.0f;                // seconds between burn ticks
    float localTimer = 0.0f;               // seconds gathered since the last burn tick
    float MaxDuration = kLongestDuration;  // seconds; lowered by status-duration armour

    CarStatusEffect(NewCarClass& owner, NewCarClass* applier, float duration);
    virtual ~CarStatusEffect() = default;
    CarStatusEffect(const CarStatusEffect&) = delete;
    CarStatusEffect& operator=(const CarStatusEffect&) = delete;

    // Once per frame, from the car's current status only.
    virtual void Tick();
    // Ends the status: run out, replaced, or its car's versus-mode death.
    virtual void EndState();

protected:
    // The controls whose status bar shows this status: the user's car's, in a match; with
    // `playerTypeOnly` only while the owner is a Player car as well.
    IInGameControlsUIScript* StatusBar(bool playerTypeOnly) const;
    // Shows the bar full for the time left, in the kind's colour and icon.
    void ShowOnStatusBar(bool playerTypeOnly, engine::Color IInGameControlsUIScript::*color,
                         std::string IInGameControlsUIScript::*sprite);
    // The owner goes back to its own Healthy status.
    void ReturnOwnerToDefault();
    // Counts the frame off the time left and ends the status when none is left.
    void CountDown();
};

// Damage every half second, a third as strong while at most half the maximum time is left.
class BurningStatus : public CarStatusEffect {
public:
    bool SlowBurn = false;         // the ticks are a third as strong
    float DefaultDuration = 0.0f;  // kept as it was given; nothing reads it
    float Damage = 0.0f;           // per tick, before rounding down

    BurningStatus(NewCarClass& owner, NewCarClass* applier, float duration, float damage);

    void Tick() override;
    void EndState() override;
};

// The car cannot attack; it still drives and steers.
class ParalyzedStatus : public CarStatusEffect {
public:
    ParalyzedStatus(NewCarClass& owner, NewCarClass* applier, float duration);

    void Tick() override;
    void EndState() override;
};

// The car's top speed drops to 10.
class SlowedStatus : public CarStatusEffect {
public:
    static constexpr float kSlowedTopSpeed = 10.0f;

    SlowedStatus(NewCarClass& owner, NewCarClass* applier, float duration);

    void Tick() override;
    void EndState() override;
};
