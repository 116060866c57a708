#pragma once
// The forklift mini-boss: a crate-throwing forklift that, whenever its cooldown is over and its
// target is near, draws its attack: a drop of three falling boxes around the target car, or a slam
// that it drives in closer for. The slam animation's events stop its driving and land the slams.

#include <string>

#include "enemies/throwing/BoxThrowingEnemy.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"

class ForkLiftMiniBossEnemyScriptable : public ForkliftThrowingEnemyScriptable {
public:
    static void Describe(engine::TypeBuilder<ForkLiftMiniBossEnemyScriptable>& type);

    float ThrownBoxDamageModifier = 0.0f;  // of the base damage, for each box of the drop
    float SlamActionCooldown = 0.0f;       // kept for the editor: a slam is followed by ActionCooldown too
    float SlamTargetRange = 0.0f;          // the driving AI's range while a slam is chosen
    float SlamRadius = 0.0f;               // of a full slam, and the scale of its effect
    float SlamDamageModifier = 0.0f;       // of the base damage, for a full slam
    engine::Prefab SlamVFX;                // an effect template with a VFXScript on its root
};

class ForkLiftMiniBossScript : public BoxThrowingEnemy {
public:
    static void Describe(engine::TypeBuilder<ForkLiftMiniBossScript>& type);

    // The layer-0 states of the slam.
    static constexpr const char* kSlamWindUpState = "ForkLiftMiniBossSlamAnticipation";
    static constexpr const char* kSlamState = "ForkLiftMiniBossSlamTripleAttackAnimation";
    // Draws of 0..99 at or below which the attack is the box drop.
    static constexpr int kBoxDropChance = 50;
    // "ChoseAttack" of the box drop and of the slam; 0 between attacks.
    static constexpr float kBoxDropChoice = -10.0f;
    static constexpr float kSlamChoice = 10.0f;
    // A small slam's share of the full slam's reach and damage.
    static constexpr float kSmallSlamReach = 0.75f;
    static constexpr float kSmallSlamDamage = 0.5f;

    const ForkLiftMiniBossEnemyScriptable* ForkLiftMiniBossEnemyData = nullptr;
    engine::Ref<engine::SceneObject> SlamPoint;  // the centre of the slam
    std::string SlamVFXID;
    bool NextAttackVal = false;  // the chosen attack is the slam

    void CustomAwake() override;
    // Off cooldown and near its target, whether or not it may attack.
    bool Action() override;
    // Ends the chosen attack, running or not, so that the cooldown starts again.
    void EndAction() override;
    void FillData(const NormalEnemyScriptable& enemyData) override;
    // Three boxes, in front of the target car and at its sides.
    void ThrowBox() override;
    void EndThrowing() override;

    void ChooseAttack();
    engine::Sequence SlammingAttackRoutine();
    void EndSlam();
    void StopDriving();
    void Slam();
    void SmallSlam();

private:
    void SetChoice(float choice);
    void SetRange(float range);
};
