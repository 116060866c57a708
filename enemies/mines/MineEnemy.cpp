/*
 * Runs the mine-throwing enemies: an attack that waits out its anticipation and then throws, and a
 * death that is turned into a timed charge. FrameStep starts the attack through Action, whose
 * sequence calls the virtual LayMine, so the mini-boss changes the mine without touching the
 * timing. DelayedDie starts Rage, which sets up the charge in Enrage; the timer or a contact then
 * calls EndRage, which undoes that setup and hands over to the base death. FillData has to supply
 * the asset first, since the pool, the throw and the shake depend on it.
 */
#include "enemies/mines/MineEnemy.h"

#include <cmath>

#include "combat/effects/ShakeScript.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/ai/NormalMovement.h"
#include "enemies/mines/MinePooler.h"
#include "enemies/scene/Hazards.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "interfaces/profile/IGameStatics.h"

// The plain mine, like a number outside the enum, drops out of the switch to MineRadius, the field
// inherited from MineEnemyScriptable.
float MineMiniBossEnemyScriptable::RadiusOf(MineType kind) const {
    switch (kind) {
        case MineType::FireMine:
            return FireMineRadius;
        case MineType::ParalysisMine:
            return ParalysisMineRadius;
        case MineType::HealMine:
            return HealMineRadius;
        case MineType::TarMine:
            return TarMineRadius;
        case MineType::NormalMine:
            break;
    }
    return MineRadius;
}

float MineMiniBossEnemyScriptable::DamageModifierOf(MineType kind) const {
    switch (kind) {
        case MineType::FireMine:
            return FireMineDamageModifier;
        case MineType::ParalysisMine:
            return ParalysisMineDamageModifier;
        // A healing amount travels the same path as damage: LayMine scales it with GetDamage, and
        // HealMineScript turns the result into health gained.
        case MineType::HealMine:
            return HealMineHealingAmountModifier;
        case MineType::TarMine:
            return TarMineDamageModifier;
        case MineType::NormalMine:
            break;
    }
    return MineDamageModifier;
}

void MineEnemy::FillData(const NormalEnemyScriptable& enemyData) {
    MovingEnemyClass::FillData(enemyData);
    // An asset of the wrong type leaves this null and the enemy running: its waits, cooldown and
    // bump modifier then count as 0, and it makes no pool and throws nothing.
    EnemyData = dynamic_cast<const MineEnemyScriptable*>(&enemyData);
    if (EnemyData == nullptr) {
        engine::Log::Error("The asset of a mine enemy must be a MineEnemyScriptable", this);
    }
}

void MineEnemy::CustomAwake() {
    MovingEnemyClass::CustomAwake();
    CheckPooler();
    if (const engine::SceneObject* body = BaseTransform.Get()) {
        // Recorded before a rage can shake the body; EndRage puts it back here, or it would stay
        // at its last shaken offset.
        BaseTransformDefaultPosition = body->LocalPosition();
    }
}

void MineEnemy::CheckPooler() {
    if (MinePooler::Instance() == nullptr) {
        CreateMinePooler();
    }
}

// Shared by both enemies, so the prefab decides which pool appears: a mini-boss asset must name
// one that brings a RandomMinePoolerScript, or its CheckPooler and LayMine go on finding none.
void MineEnemy::CreateMinePooler() {
    if (EnemyData != nullptr) {
        Hazards::CreatePool(EnemyData->MinePooler);
    }
}

void MineEnemy::FrameStep() {
    if (MoveCheck()) {
        return;
    }
    MovingEnemyClass::FrameStep();
    if (engine::SceneObject* body = BaseTransform.Get(); Shake && body != nullptr && EnemyData != nullptr) {
        ShakeScript::Shake(*body, EnemyData->shakeSpeed, EnemyData->shakeAmount);
    }
    Action();
}

bool MineEnemy::Action() {
    if (!AttackCheck()) {
        return false;
    }
    actionRoutine = StartSequence(MineThrow());
    return true;
}

engine::Sequence MineEnemy::MineThrow() {
    co_await engine::WaitSeconds(EnemyData != nullptr ? EnemyData->attackAnticipation : 0.0f);
    LayMine();
    actionRoutine.Reset();
    // An absolute game time, counted from the throw and not from the start of the attack: begun at
    // 10 s with 0.5 s of anticipation and a cooldown of 3 s, the mine leaves at 10.5 s and the
    // timer reads 13.5 s.
    ActionCoolDownTimer =
        engine::Time::GameTime() + (EnemyData != nullptr ? EnemyData->ActionCooldown : 0.0f);
}

// Stopping the sequence during the anticipation means that no mine is thrown, yet the full
// cooldown starts from now.
void MineEnemy::EndAction() {
    StopSequence(actionRoutine);
    actionRoutine.Reset();
    ActionCoolDownTimer =
        engine::Time::GameTime() + (EnemyData != nullptr ? EnemyData->ActionCooldown : 0.0f);
    MovingEnemyClass::EndAction();
}

void MineEnemy::LayMine() {
    MinePooler* pool = MinePooler::Instance();
    if (pool == nullptr || EnemyData == nullptr) {
        // This attack throws nothing even when the pool is made here; MineThrow still starts the
        // cooldown, and the next attack looks for the pool again.
        CreateMinePooler();
        return;
    }
    const auto turn = static_cast<float>(IGameStatics::GameplayRandom().Next(-kThrowSpread, kThrowSpread));
    const engine::Vec3 position = Owner().Position();
    // The negative distance points backwards and the turn swings that around the up axis. At 0
    // degrees the mine lands 4 units straight behind; at 30 degrees it lands about 3.5 units
    // behind and 2 to the side.
    const engine::Vec3 landing =
        position + engine::AngleAxis(turn, engine::axis::Up) * (Owner().Forward() * -kThrowDistance);
    pool->ThrowMine(position, this, EnemyData->MineRadius, GetDamage(1.0f), landing, kArcHeight);
}

// Clears the dead state so that the enemy can act during its rage. Further calls while the rage
// handle is held start no second one, and a death already running is left alone.
void MineEnemy::DelayedDie() {
    if (dieRoutine.Running()) {
        return;
    }
    SetDead(false);
    if (!rageCoroutine) {
        rageCoroutine = StartSequence(Rage());
    }
}

engine::Sequence MineEnemy::Rage() {
    Enrage();
    co_await engine::WaitSeconds(kAimSeconds);
    // The charge keeps the heading reached while aiming: driving comes back, steering goes.
    // EndRage follows 1.5 s later, 2.5 s after the rage began, unless a contact calls it sooner.
    canDrive = true;
    canSteer = false;
    Invoke("EndRage", kChargeSeconds);
}

NormalMovement* MineEnemy::Driver() const {
    return dynamic_cast<NormalMovement*>(MovingEnemyClass::AIBehaviour.Get());
}

void MineEnemy::Enrage() {
    Shake = true;
    enraged = true;
    NormalMovement* driver = Driver();
    if (driver == nullptr) {
        // Without this driver the rage still runs its course: only the retargeting and the ignore
        // flags are skipped, and the timer ends it as usual.
        engine::Log::Error("A mine enemy rages only with a NormalMovement driving it", this);
    } else {
        driver->IgnoreControlledMovement = true;
    }
    MakeInvincible(0.0f);
    canDrive = false;
    if (driver != nullptr) {
        if (NewCarClass* target = driver->targetScript.Get()) {
            // Aims at the car itself; EndRage sets the target back to the car's "Bottom" point.
            driver->SetMovementTarget(&target->Owner(), TargetTypes::Player);
        }
        driver->IgnoreObstacles = true;
    }
    if (Tarvo::VehicleController::VehicleBehaviour* vehicle = vehicleBehaviour.Get()) {
        vehicle->MovementPenalty(2.0f * vehicle->DefaultMaxSpeed());
        vehicle->Boost();
        vehicle->Acceleration *= 2.0f;
    }
    redFlashingRoutine = StartSequence(RedFlashing());
}

engine::Sequence MineEnemy::RedFlashing() {
    float degrees = 0.0f;
    // Clearing the invincibility ends the loop. The absolute cosine repeats every 180 degrees:
    // full red at 0, black at 90, full red again at 180.
    while (invincible) {
        degrees += engine::Time::DeltaTime() * kFlashDegreesPerSecond;
        SetFlashingColor({std::abs(std::cos(degrees * engine::Deg2Rad)), 0.0f, 0.0f, 1.0f});
        co_await engine::WaitSeconds(engine::Time::FixedDeltaTime());
    }
    redFlashingRoutine.Reset();
}

// Reached from the timer and from contacts, so the flag, cleared before the rest, lets one call
// per rage through.
void MineEnemy::EndRage() {
    if (!enraged) {
        return;
    }
    CancelInvoke("EndRage");
    Shake = false;
    enraged = false;
    RemoveInvincibility();
    // A contact can come during the aiming second; stopping Rage here keeps it from waking later,
    // changing the drive flags and scheduling another EndRage.
    StopSequence(rageCoroutine);
    rageCoroutine.Reset();
    canDrive = true;
    canSteer = true;
    Tarvo::VehicleController::VehicleBehaviour* vehicle = vehicleBehaviour.Get();
    if (vehicle != nullptr) {
        vehicle->MovementPenalty(vehicle->DefaultMaxSpeed());
    }
    if (NormalMovement* driver = Driver()) {
        if (NewCarClass* target = driver->targetScript.Get()) {
            const auto bottom = target->SurroundingPoints.find("Bottom");
            if (bottom != target->SurroundingPoints.end()) {
                driver->SetMovementTarget(bottom->second.Get(), TargetTypes::Player);
            }
        }
        driver->IgnoreObstacles = false;
        driver->IgnoreControlledMovement = false;
    }
    if (vehicle != nullptr) {
        vehicle->StopBoost();
        // Restored from the default rather than halved, so the result does not depend on what else
        // changed it meanwhile.
        vehicle->Acceleration = vehicle->defaultAcceleration;
    }
    if (engine::SceneObject* body = BaseTransform.Get()) {
        body->SetLocalPosition(BaseTransformDefaultPosition);
    }
    StopSequence(redFlashingRoutine);
    redFlashingRoutine.Reset();
    RestoreFlashingColors();
    // Dead again for the pause before it goes, so that a hit meanwhile starts no second rage.
    SetDead(true);
    // Names the base version on purpose: the override would clear the dead state and, with the
    // rage handle reset above, start a new rage.
    MovingEnemyClass::DelayedDie();
}

void MineEnemy::ContactStep(const engine::Collision& collision) {
    MovingEnemyClass::ContactStep(collision);
    engine::SceneObject& other = collision.Object();
    NewCarClass* car = other.GetComponent<NewCarClass>();
    const bool player = car != nullptr && Hazards::OnLayer(other, "Player");
    // Positive here and negated at each call, since ChangeHealth takes damage as a negative
    // amount: a bump of 10 costs a car 10, or 50 during the rage.
    const float bump = GetDamage(EnemyData != nullptr ? EnemyData->BumpingDamageModifier : 0.0f);
    if (enraged) {
        const Tarvo::VehicleController::VehicleBehaviour* vehicle = vehicleBehaviour.Get();
        if (player) {
            car->ChangeHealth(-kRageBumpFactor * bump, DamageType::Bumping, this, false);
            // An obstacle ends the rage only while the vehicle is boosting, whereas touching a
            // player's car ends it at once, even during the aiming.
            EndRage();
        } else if (Hazards::OnLayer(other, "Obstacle") && vehicle != nullptr && vehicle->IsBoosting()) {
            EndRage();
        }
    } else if (player) {
        car->ChangeHealth(-bump, DamageType::Bumping, this, false);
    }
}

void MineEnemy::Describe(engine::TypeBuilder<MineEnemy>& type) {
    // Rage schedules EndRage by name and EndRage cancels it by name, so this string and those two
    // have to change together.
    type.Base<MovingEnemyClass>()
        .Field("BaseTransform", &MineEnemy::BaseTransform, engine::Required)
        .Operation("EndRage", &MineEnemy::EndRage);
}

void MineEnemyMiniBoss::FillData(const NormalEnemyScriptable& enemyData) {
    MineEnemy::FillData(enemyData);
    MineMiniBossEnemyData = dynamic_cast<const MineMiniBossEnemyScriptable*>(&enemyData);
    if (MineMiniBossEnemyData == nullptr) {
        engine::Log::Error("The asset of a mine mini-boss must be a MineMiniBossEnemyScriptable", this);
    }
}

// Looks for the random pool, so a plain MinePooler already in the scene does not count.
void MineEnemyMiniBoss::CheckPooler() {
    if (RandomMinePoolerScript::Instance() == nullptr) {
        CreateMinePooler();
    }
}

void MineEnemyMiniBoss::LayMine() {
    RandomMinePoolerScript* pool = RandomMinePoolerScript::Instance();
    if (pool == nullptr || MineMiniBossEnemyData == nullptr) {
        CreateMinePooler();
        return;
    }
    // Drawn once and used for the radius, the damage and the pool request, which must agree on the
    // kind. Unlike the plain enemy's throw, this one has no random turn and lands straight behind.
    const MineType kind = RandomMinePoolerScript::RandomType();
    const engine::Vec3 position = Owner().Position();
    pool->ThrowMine(position, this, MineMiniBossEnemyData->RadiusOf(kind),
                    GetDamage(MineMiniBossEnemyData->DamageModifierOf(kind)), kind,
                    position - Owner().Forward() * kThrowDistance, kArcHeight);
}

void MineEnemyMiniBoss::Describe(engine::TypeBuilder<MineEnemyMiniBoss>& type) {
    type.Base<MineEnemy>();
}

void MineEnemyScriptable::Describe(engine::TypeBuilder<MineEnemyScriptable>& type) {
    type.Base<NormalEnemyScriptable>()
        .Field("ActionCooldown", &MineEnemyScriptable::ActionCooldown)
        .Field("shakeSpeed", &MineEnemyScriptable::shakeSpeed)
        .Field("shakeAmount", &MineEnemyScriptable::shakeAmount)
        .Field("MinePooler", &MineEnemyScriptable::MinePooler, engine::Required)
        .Field("MineRadius", &MineEnemyScriptable::MineRadius, engine::Positive);
}

// The plain kind's radius is described by the base asset, which is why only its damage modifier
// appears here.
void MineMiniBossEnemyScriptable::Describe(engine::TypeBuilder<MineMiniBossEnemyScriptable>& type) {
    type.Base<MineEnemyScriptable>()
        .Field("MineDamageModifier", &MineMiniBossEnemyScriptable::MineDamageModifier)
        .Field("FireMineRadius", &MineMiniBossEnemyScriptable::FireMineRadius, engine::Positive)
        .Field("FireMineDamageModifier", &MineMiniBossEnemyScriptable::FireMineDamageModifier)
        .Field("ParalysisMineRadius", &MineMiniBossEnemyScriptable::ParalysisMineRadius, engine::Positive)
        .Field("ParalysisMineDamageModifier", &MineMiniBossEnemyScriptable::ParalysisMineDamageModifier)
        .Field("HealMineRadius", &MineMiniBossEnemyScriptable::HealMineRadius, engine::Positive)
        .Field("HealMineHealingAmountModifier", &MineMiniBossEnemyScriptable::HealMineHealingAmountModifier)
        .Field("TarMineRadius", &MineMiniBossEnemyScriptable::TarMineRadius, engine::Positive)
        .Field("TarMineDamageModifier", &MineMiniBossEnemyScriptable::TarMineDamageModifier);
}
