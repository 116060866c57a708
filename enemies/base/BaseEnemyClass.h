#pragma once
// The base of every enemy car of the wave mode: regular enemies, mini-bosses, bosses, the rockets
// bosses launch and the train's trailers. A car (NewCarClass) that its pool fills from its asset and
// sets up once, that the spawner initialises at every spawn (invincible until it is ready), that
// attacks through Action when AttackCheck lets it, keeps its own health (death at 0.5 or less), dies
// after a short delay (a boss through its finale), pays its rewards and goes back to its pool by
// switching off its copy's root, the parent of its own object.
//
// Set-up, once per copy, by the pool: FillData, GetAIComp, the AI's CustomAIAwake, CustomAwake.

#include <string>

#include "combat/cars/NewCarClass.h"
#include "combat/cars/PlayerEffects.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"
#include "interfaces/enemies/EnemyTypes.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"

class BaseEnemyAI;

class BaseEnemyClass : public NewCarClass {
public:
    static void Describe(engine::TypeBuilder<BaseEnemyClass>& type);

    // Health at or below which an enemy dies.
    static constexpr float kDeathHealth = 0.5f;

    std::string inGameID;  // the asset's ID, the copy's index in its pool and enemyName, joined
    float _health = 0.0f;  // health points; written with MainHealth through SetHealth
    EnemyCategory enemyCategory = EnemyCategory::Normal;
    engine::Ref<BaseEnemyAI> AIBehaviour;
    std::string ID;                      // the asset ID of the pool that made the copy
    bool ready = false;                  // the ready delay has passed
    bool attacking = false;              // an attack of the enemy or of one of its add-ons runs
    engine::Vec3 defaultPosition{0.0f};  // the vehicle body's local position; the damage shake returns there
    const NormalEnemyScriptable* EnemyData = nullptr;
    const NormalEnemyScriptable* EnemyScriptable = nullptr;  // the same asset; nothing reads it
    float ActionCoolDownTimer = 0.0f;  // game time after which the next attack may start
    bool damageShake = false;          // the vehicle body is shaking from a hit
    engine::SequenceHandle dieRoutine;
    engine::SequenceHandle readyRoutine;
    engine::SequenceHandle actionRoutine;  // the class's current attack

    float Health() const { return _health; }
    void SetHealth(float health);

    void CustomAwake() override;
    void WakeStep() override {}
    // The car base's spawn, then alive, invincible until ready, targeted, and at full health.
    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    void FrameStep() override;
    // Clamped to the maximum health either way; damage is refused while invincible. Returns what was
    // applied.
    float ChangeHealth(float changeValue, DamageType type, NewCarClass* hitter, bool playerCar) override;
    void Die() override;
    void DelayedDie() override;
    bool Action() override { return false; }
    void EndAction() override;
    // A quarter for a boss, a half for a mini-boss.
    void SpecialAttackDamageReducer(float changeValue, DamageType type, NewCarClass* hitter) override;
    // Also true until the enemy is ready.
    bool MoveCheck() override;
    void KillCharacter() override;
    void DestroyStep() override;

    virtual void GetAIComp();
    virtual void FillData(const NormalEnemyScriptable& enemyData);
    // No attack running, its cooldown over, and the car allowed to attack.
    virtual bool AttackCheck();
    virtual void DisableEnemy();
    // An enemy that touches an out-of-bounds volume dies, invincible or not.
    void ContactStep(const engine::Collision& collision) override;
    virtual engine::Sequence ReadyRoutine();

    void RefillHealth();
    void InitializeAfterFillingData();
    void DisableDamageShake();

protected:
    // Shakes the vehicle body for a hit, a running shake started afresh.
    void ShakeBody();
    // The end of every ready sequence: vulnerable, ready, and callOnReady raised.
    void BecomeReady();
    // The per-frame step of the attacking kinds: nothing while MoveCheck holds, else the base's
    // step; true when the kind's own work should follow.
    bool AttackingFrameStep();
    // Switches one of the car's effect objects (charging-up, invincibility, ...) on or off.
    void SetEffectActive(engine::Ref<engine::SceneObject> PlayerEffects::*effect, bool active);
    // One frame of a wind-up tremble of `part` while `shaking`: a sine jitter on its local x.
    static void Tremble(bool shaking, const engine::Ref<engine::SceneObject>& part, float speed,
                        float amount);
    // Ends a tremble with `part` back at `rest`, where the jitter would otherwise leave it askew.
    static void EndTremble(bool& shaking, const engine::Ref<engine::SceneObject>& part,
                           const engine::Vec3& rest);
    // The match's user car: the hitter an enemy names when it hurts itself. Null without one.
    static NewCarClass* UserCarOfMatch();
    // The asset as the kind of asset the enemy's class needs; null, with an error naming the asset,
    // when it is of another kind.
    template <class Kind>
    const Kind* AssetOfKind(const NormalEnemyScriptable& enemyData) const {
        const Kind* kind = dynamic_cast<const Kind*>(&enemyData);
        if (kind == nullptr) {
            ReportWrongAsset(enemyData);
        }
        return kind;
    }

private:
    void ReportWrongAsset(const NormalEnemyScriptable& enemyData) const;
    // The pause before a death, until the enemy is no longer invincible.
    engine::Sequence WaitOutInvincibility();
    engine::Sequence DieRoutine();
    engine::Sequence BossFinale();
};
