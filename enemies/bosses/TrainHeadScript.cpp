/*
 * Leads a train whose trailers stand for the phases of one shared health. Initialize divides the
 * head's health into thresholds and starts SpawnRoutine, which releases the trailers one by one
 * and enters them in both Children and the path follower. Damage arrives through ChangeHealth, and
 * reaching a threshold kills the rear trailer and triggers a phase in the rest. The head's death
 * takes the remaining trailers with it. The asset's check reports spawn lists that are empty or
 * hold other kinds of enemy.
 */
#include "enemies/bosses/TrainHeadScript.h"

#include <cstddef>
#include <typeindex>
#include <typeinfo>

#include "combat/scene/AudioManager.h"
#include "enemies/ai/FixedPathMovement.h"
#include "enemies/bosses/TrainTrailerEnemy.h"
#include "enemies/spawning/ExtraSpawns.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "interfaces/hud/IHealthBarScript.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/profile/IGameStatics.h"

void TrainHeadScript::CustomAwake() {
    BaseEnemyClass::CustomAwake();
    if (IGameManager::Instance() != nullptr && EnemyData != nullptr && EnemyData->TrainSpawnList) {
        ExtraSpawns::PoolFormation(*EnemyData->TrainSpawnList);
    }
}

void TrainHeadScript::FillData(const NormalEnemyScriptable& enemyData) {
    BaseEnemyClass::FillData(enemyData);
    EnemyData = AssetOfKind<TrainBossEnemyScriptable>(enemyData);
}

void TrainHeadScript::Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData,
                                 int weaponLevel, ArmorScriptable* armorData, int armorLevel) {
    BaseEnemyClass::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    const std::size_t kinds = EnemyData != nullptr && EnemyData->TrainSpawnList
                                  ? EnemyData->TrainSpawnList->enemyScriptables.size()
                                  : 0;
    // Health is split by list entries, not by their copies. With 1000 health, a last threshold of
    // 100 and three kinds, each phase is worth 300 and the thresholds are 700, 400 and 100.
    // Without kinds the share is zero, which also avoids dividing by zero.
    DamagePerPhase = kinds > 0 ? (BaseMaxHealth - kLastThresholdHealth) / static_cast<float>(kinds) : 0.0f;
    NextThreshold = BaseMaxHealth - DamagePerPhase;
    // Every life gets its own chain: a head back from its pool has none left of the last one.
    ForgetTrailers();
    // A spawn sequence still running from the last life would go on adding trailers to the new
    // chain.
    if (spawnRoutine.Running()) {
        StopSequence(spawnRoutine);
    }
    spawnRoutine = StartSequence(SpawnRoutine());
}

// Null when the head's AI is of another kind, so callers test the result.
FixedPathMovement* TrainHeadScript::PathFollower() const {
    return dynamic_cast<FixedPathMovement*>(AIBehaviour.Get());
}

// Drops the references without killing the trailers. The path's body list restarts with the head
// at index 0, and SpawnRoutine appends the trailers behind it in the order of Children.
void TrainHeadScript::ForgetTrailers() {
    Children.clear();
    if (FixedPathMovement* path = PathFollower()) {
        path->PositionRigidBody.assign(1, vehicleBehaviour);
        path->DistanceTravelledList.clear();
    }
}

engine::Sequence TrainHeadScript::SpawnRoutine() {
    // The spawner finishes setting the head up before its first frame.
    co_await engine::NextFrame();
    const EnemyFormations* list = EnemyData != nullptr ? EnemyData->TrainSpawnList.Get() : nullptr;
    FixedPathMovement* path = PathFollower();
    if (list != nullptr) {
        // Entries are expanded in order: two of A and one of B give A, A, B. That order decides
        // which trailer is the rear one, and so the first to be lost.
        for (std::size_t i = 0; i < list->enemyScriptables.size(); ++i) {
            for (int copy = 0; copy < list->enemyNumbers[i]; ++copy) {
                BaseEnemyClass* spawned =
                    ExtraSpawns::Release(*list->enemyScriptables[i], Owner().Position(), Owner().Rotation());
                auto* trailer = dynamic_cast<TrainTrailerEnemy*>(spawned);
                if (trailer == nullptr) {
                    engine::Log::Error("a train's spawn list holds a kind that is no trailer", this);
                    co_return;
                }
                Children.emplace_back(trailer);
                trailer->TrailerOwner = this;
                // The train shows one health, the head's.
                if (IHealthBarScript* bar = trailer->healthScript.Get()) {
                    bar->Owner().SetActive(false);
                }
                if (path != nullptr) {
                    path->PositionRigidBody.push_back(trailer->vehicleBehaviour);
                }
                co_await engine::WaitSeconds(kSpawnGap);
            }
        }
    }
    // Comes after the loop so that the path's list already holds the head and its whole chain.
    if (path != nullptr) {
        path->SetOnPath();
    }
    spawnRoutine.Reset();
}

float TrainHeadScript::ChangeHealth(float changeValue, DamageType type, NewCarClass* hitter, bool playerCar) {
    // A heal is not the train's last hit.
    if (Children.empty() && changeValue < 0.0f) {
        changeValue = -Health();
    }
    const float applied = BaseEnemyClass::ChangeHealth(changeValue, type, hitter, playerCar);
    // One call sheds at most one trailer while the head lives. A hit from 1000 to 350 passes both
    // 700 and 400 but runs one phase; the next call that leaves health at or below 400 runs the
    // second.
    if (Dead() || Health() <= NextThreshold) {
        TriggerTrainPhase();
    }
    return applied;
}

void TrainHeadScript::TriggerTrainPhase() {
    if (Children.empty()) {
        return;
    }
    if (Dead()) {
        // Trailers left behind by a head that is not the wave's boss could never be killed.
        while (!Children.empty()) {
            TrainTrailerEnemy* trailer = Children.front().Get();
            // Removed before the kill, so the loop advances even when the reference is empty.
            Children.erase(Children.begin());
            if (trailer != nullptr) {
                trailer->KillCharacter();
            }
        }
        return;
    }
    NextThreshold -= DamagePerPhase;
    MakeInvincible(kPhaseInvincibility);
    // The rear trailer leaves Children before it dies, so the loop below reaches only those that
    // stay.
    TrainTrailerEnemy* rear = Children.back().Get();
    Children.pop_back();
    if (rear != nullptr) {
        rear->KillCharacter();
    }
    for (const engine::Ref<TrainTrailerEnemy>& child : Children) {
        if (TrainTrailerEnemy* trailer = child.Get(); trailer != nullptr && !trailer->Dead()) {
            trailer->TriggerPhase();
        }
    }
}

// Goes through ChangeHealth, so the threshold logic runs as for a hit. One share taken from 850
// leaves 550, which is below 700 and sheds a trailer.
void TrainHeadScript::TriggerNextPhase() {
    ChangeHealth(-DamagePerPhase, DamageType::Death, this, false);
}

void TrainHeadScript::TriggerHorn() {
    // A roll equal to kHornChance still sounds the horn; only a higher one stays silent.
    if (IGameStatics::GameplayRandom().Next(0, 100) > kHornChance) {
        return;
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayInGameSFXOneShot(AudioType::TrainHorn, vehicleAudio.Get());
    }
}

namespace {

// Whether the enemy component of a kind's template (on a direct child of its root) is a trailer.
bool IsTrailerKind(const NormalEnemyScriptable& kind) {
    const engine::Template* source = kind.enemyPrefab.Source();
    if (source == nullptr) {
        return true;  // a live object, or none: the pool reports what it lacks
    }
    for (const engine::TemplateNode& node : source->Nodes()) {
        for (const engine::TemplateComponent& component : node.components) {
            // A parent of 0 marks a direct child of the root. IsA also accepts types derived from
            // TrainTrailerEnemy, such as the rocket trailer.
            if (node.parent == 0 && component.type->IsA(std::type_index(typeid(TrainTrailerEnemy)))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> TrainBossEnemyScriptable::SpawnListHoldsTrailers() const {
    const EnemyFormations* list = TrainSpawnList.Get();
    // An unset list adds no problem here, as Describe marks the field as required. Empty entries
    // are passed over below, and a wrong kind listed twice is reported twice.
    if (list == nullptr) {
        return {};
    }
    if (list->enemyScriptables.empty()) {
        return {"its TrainSpawnList " + list->AssetId() + " holds no trailers"};
    }
    std::vector<std::string> problems;
    for (const engine::AssetRef<NormalEnemyScriptable>& kind : list->enemyScriptables) {
        if (kind && !IsTrailerKind(*kind)) {
            problems.push_back("its TrainSpawnList " + list->AssetId() + " holds " + kind->AssetId() +
                               ", whose enemy is no TrainTrailerEnemy");
        }
    }
    return problems;
}

void TrainBossEnemyScriptable::Describe(engine::TypeBuilder<TrainBossEnemyScriptable>& type) {
    type.Base<NormalEnemyScriptable>()
        .Field("TrainSpawnList", &TrainBossEnemyScriptable::TrainSpawnList, engine::Required)
        .Check(&TrainBossEnemyScriptable::SpawnListHoldsTrailers);
}

void TrainHeadScript::Describe(engine::TypeBuilder<TrainHeadScript>& type) {
    type.Base<BaseEnemyClass>()
        .Operation("TriggerNextPhase", &TrainHeadScript::TriggerNextPhase)
        .Operation("TriggerHorn", &TrainHeadScript::TriggerHorn);
}
