/*
 * Runs an enemy's ramming attack as a timed sequence that a collision can cut short. FrameStep
 * trembles the body and tries Action, which starts ChargeRoutine when the target is close and
 * AttackCheck agrees. The sequence winds up, boosts and finally calls EndAction; ContactStep
 * reaches the same EndAction through Impact. EndAction can therefore run twice for one charge, and
 * it restores defaults instead of undoing steps. Two handles track the attack: actionRoutine is
 * cleared by EndAction, while chargeRoutine lasts as long as the sequence itself.
 */
#include "enemies/charging/ChargingEnemyClass.h"

#include "combat/effects/VFXScript.h"
#include "combat/scene/PoolingManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

void ChargingEnemyClass::CustomAwake() {
    MovingEnemyClass::CustomAwake();
    // Impact requests the effect from the pool by this ID, so the ID and the pool's prefab must
    // come from the same impactEffect.
    impactEffectID = VFXScript::IdOf(impactEffect);
    if (::PoolingManager* pools = ::PoolingManager::OfMatch()) {
        pools->AddToVFXPoolWithPrefab(impactEffect);
    }
}

void ChargingEnemyClass::FillData(const NormalEnemyScriptable& enemyData) {
    MovingEnemyClass::FillData(enemyData);
    EnemyData = AssetOfKind<ChargingEnemyScriptable>(enemyData);
}

void ChargingEnemyClass::Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData,
                                    int weaponLevel, ArmorScriptable* armorData, int armorLevel) {
    MovingEnemyClass::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    if (baseTransform) {
        // EndTremble puts the body back to this position, so it has to be read while the body is
        // at rest.
        baseTransformDefaultPosition = baseTransform->LocalPosition();
    }
    ActionCoolDownTimer =
        engine::Time::GameTime() + (EnemyData != nullptr ? EnemyData->chargeCoolDown : 0.0f);
}

void ChargingEnemyClass::FrameStep() {
    if (!AttackingFrameStep()) {
        return;
    }
    if (EnemyData != nullptr) {
        Tremble(shake, baseTransform, EnemyData->shakeSpeed, EnemyData->shakeAmount);
    }
    Action();
}

bool ChargingEnemyClass::AttackCheck() {
    // After an early impact the sequence still holds the next charge back. Say the impact comes 1
    // second into the boost and chargeCoolDown is 1: the timer runs out at 2 seconds, but the
    // sequence ends at 3 and its EndAction starts the cooldown afresh, so the next wind-up can
    // begin at 4.
    return MovingEnemyClass::AttackCheck() && !chargeRoutine.Running();
}

bool ChargingEnemyClass::Action() {
    const MovementAI* ai = AIBehaviour.Get();
    if (EnemyData == nullptr || ai == nullptr || !ai->closestVicinity || !AttackCheck()) {
        return true;
    }
    attacking = true;
    if (chargeRoutine.Running()) {
        engine::Log::Error("charge coroutine was called but its still running", this);
    } else {
        chargeRoutine = StartSequence(ChargeRoutine());
        actionRoutine = chargeRoutine;
    }
    return true;
}

engine::Sequence ChargingEnemyClass::ChargeRoutine() {
    Tarvo::VehicleController::VehicleBehaviour& vehicle = *vehicleBehaviour;
    SetEffectActive(&PlayerEffects::ChargingUpEffect, true);
    shake = true;
    // A default maximum of 20 becomes 30 here. EndAction sets the default again.
    vehicle.MovementPenalty(vehicle.DefaultMaxSpeed() + kWindUpSpeedGain);
    co_await engine::WaitSeconds(EnemyData->attackAnticipation);

    EndTremble(shake, baseTransform, baseTransformDefaultPosition);
    SetEffectActive(&PlayerEffects::ChargingUpEffect, false);
    if (MovementAI* ai = AIBehaviour.Get()) {
        ai->IgnoreObstacles = true;
    }
    vehicle.Boost();
    // Doubles whatever the acceleration is now. EndAction assigns defaultAcceleration instead of
    // halving, so a second call does no harm.
    vehicle.Acceleration *= 2.0f;
    co_await engine::WaitSeconds(kChargeSeconds);
    EndAction();
}

void ChargingEnemyClass::EndAction() {
    actionRoutine.Reset();
    Tarvo::VehicleController::VehicleBehaviour* vehicle = vehicleBehaviour.Get();
    if (vehicle != nullptr) {
        vehicle->Acceleration = vehicle->defaultAcceleration;
        vehicle->StopBoost();
    }
    if (MovementAI* ai = AIBehaviour.Get()) {
        ai->IgnoreObstacles = false;
        ai->GetFirstLocation();
    }
    attacking = false;
    // The cooldown counts from the end of the attack, so each impact sets it anew.
    ActionCoolDownTimer =
        engine::Time::GameTime() + (EnemyData != nullptr ? EnemyData->chargeCoolDown : 0.0f);
    if (vehicle != nullptr) {
        vehicle->MovementPenalty(vehicle->DefaultMaxSpeed());
    }
    EndTremble(shake, baseTransform, baseTransformDefaultPosition);
    SetEffectActive(&PlayerEffects::ChargingUpEffect, false);
}

void ChargingEnemyClass::ContactStep(const engine::Collision& collision) {
    // Out of bounds still means dead, charge or no charge.
    MovingEnemyClass::ContactStep(collision);
    const engine::LayerTable& layers = engine::Engine::Get().Layers();
    const int layer = collision.Object().Layer();
    if (layer == layers.NameToLayer("Player")) {
        ChangeHealth(-kPlayerImpactSelfDamage, DamageType::Bumping, UserCarOfMatch(), false);
        if (NewCarClass* car = collision.Object().GetComponent<NewCarClass>()) {
            // With BaseDamage 20 and a modifier of 1.5 the bump is 30 when boosting and 6
            // otherwise. The boost must be read before Impact, because EndAction stops it.
            const float bump = BaseDamage * (EnemyData != nullptr ? EnemyData->BumpingDamageModifier : 0.0f);
            const bool boosting = vehicleBehaviour && vehicleBehaviour->IsBoosting();
            car->ChangeHealth(-(boosting ? bump : bump / 5.0f), DamageType::Bumping, this, false);
        }
        Impact(collision);
    } else if (layer == layers.NameToLayer("Obstacle") && vehicleBehaviour &&
               vehicleBehaviour->IsBoosting()) {
        ChangeHealth(-kWallImpactSelfDamage, DamageType::Bumping, UserCarOfMatch(), false);
        Impact(collision);
    }
}

void ChargingEnemyClass::Impact(const engine::Collision& collision) {
    ::PoolingManager* pools = ::PoolingManager::OfMatch();
    if (VFXScript* effect = pools != nullptr ? pools->RequestVFX(impactEffectID) : nullptr) {
        // Places the effect on the struck object's bounds, at the point nearest this enemy. When
        // the pool gives no effect, the attack still ends below.
        effect->Owner().SetPosition(collision.collider->ClosestPointOnBounds(Owner().Position()));
    }
    EndAction();
}

void ChargingEnemyScriptable::Describe(engine::TypeBuilder<ChargingEnemyScriptable>& type) {
    type.Base<NormalEnemyScriptable>()
        .Field("chargeCoolDown", &ChargingEnemyScriptable::chargeCoolDown)
        .Field("shakeSpeed", &ChargingEnemyScriptable::shakeSpeed)
        .Field("shakeAmount", &ChargingEnemyScriptable::shakeAmount);
}

void ChargingEnemyClass::Describe(engine::TypeBuilder<ChargingEnemyClass>& type) {
    type.Base<MovingEnemyClass>()
        .Field("impactEffect", &ChargingEnemyClass::impactEffect, engine::Required)
        .Field("baseTransform", &ChargingEnemyClass::baseTransform, engine::Required);
}
