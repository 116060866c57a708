/*
 * Releases a formation in timed bursts on behalf of the enemy on the same object. FrameStep waits
 * for the timer, the owner's `attacking` flag and the live limit, then starts SpawnRoutine, which
 * claims that flag until the burst ends. Released enemies are listed by AddToList and leave the
 * list through their death callback, which frees places under the limit.
 */
#include "enemies/spawning/ExtraSpawningComponent.h"

#include <cstddef>

#include "enemies/base/BaseEnemyClass.h"
#include "enemies/spawning/ExtraSpawns.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

void ExtraSpawningComponent::StartStep() {
    ownerScript = GetComponent<BaseEnemyClass>();
    spawnTimer = engine::Time::GameTime() + downTime;
    if (spawnFormation) {
        // Pooled ahead of the first burst, so that the kinds are there when the releases ask for
        // them.
        ExtraSpawns::PoolFormation(*spawnFormation);
    }
    if (BaseEnemyClass* owner = ownerScript.Get()) {
        // The owner's respawn is the moment to clear what a burst cut off by its death left
        // behind.
        owner->callOnRespawn.Add(this, &ExtraSpawningComponent::ForgetCutBurst);
    }
}

void ExtraSpawningComponent::FrameStep() {
    BaseEnemyClass* owner = ownerScript.Get();
    if (owner == nullptr || owner->attacking || !spawnFormation) {
        return;
    }
    // The timer has to be passed, not just reached: at 12, the burst starts on the first frame
    // later than 12.
    if (engine::Time::GameTime() <= spawnTimer || spawnRoutine.Running() ||
        static_cast<int>(SpawnedEnemies.size()) >= SpawnLimit) {
        return;
    }
    owner->attacking = true;
    if (spawnRoutine) {
        engine::Log::Error("spawn coroutine was called but its still running", this);
    } else {
        spawnRoutine = StartSequence(SpawnRoutine(*spawnFormation));
    }
}

engine::Sequence ExtraSpawningComponent::SpawnRoutine(const EnemyFormations& requestedEnemies) {
    for (std::size_t i = 0; i < requestedEnemies.enemyScriptables.size(); ++i) {
        for (int j = 0; j < requestedEnemies.enemyNumbers[i]; ++j) {
            // The limit is tested for each release. With none alive, a limit of 4 and numbers of 3
            // and 2, four come out and the fifth is skipped without a wait. A death during an
            // earlier wait frees a place for a later one.
            if (static_cast<int>(SpawnedEnemies.size()) >= SpawnLimit) {
                continue;
            }
            const engine::Vec3 position = spawnPoint ? spawnPoint->Position() : Owner().Position();
            if (BaseEnemyClass* enemy =
                    ExtraSpawns::Release(*requestedEnemies.enemyScriptables[i], position)) {
                AddToList(enemy);
            }
            co_await engine::WaitSeconds(spawnFrequency);
        }
    }
    // The pause counts from the end of the burst: finished at 40 with a downTime of 10, the next
    // may start after 50.
    spawnTimer = engine::Time::GameTime() + downTime;
    if (BaseEnemyClass* owner = ownerScript.Get()) {
        owner->attacking = false;
    }
    spawnRoutine.Reset();
}

void ExtraSpawningComponent::ForgetCutBurst() {
    // A burst that ends normally resets its handle, so a handle still held at respawn means the
    // burst was cut. Testing it first keeps this from clearing an `attacking` flag that this
    // component did not set.
    if (!spawnRoutine) {
        return;
    }
    spawnRoutine.Reset();
    if (BaseEnemyClass* owner = ownerScript.Get()) {
        owner->attacking = false;
    }
}

void ExtraSpawningComponent::AddToList(NewCarClass* enemy) {
    SpawnedEnemies.emplace_back(enemy);
    // RemoveFromList takes this callback off again, so the subscription lasts as long as the place
    // in the list.
    enemy->callOnDeathEarlyWithEnemyClass.Add(this, &ExtraSpawningComponent::RemoveFromList);
}

void ExtraSpawningComponent::RemoveFromList(NewCarClass* enemy) {
    ExtraSpawns::Forget(SpawnedEnemies, enemy);
    enemy->callOnDeathEarlyWithEnemyClass.Remove(this, &ExtraSpawningComponent::RemoveFromList);
}

void ExtraSpawningComponent::Describe(engine::TypeBuilder<ExtraSpawningComponent>& type) {
    type.Field("spawnFormation", &ExtraSpawningComponent::spawnFormation, engine::Required)
        .Field("spawnPoint", &ExtraSpawningComponent::spawnPoint, engine::Required)
        .Field("downTime", &ExtraSpawningComponent::downTime)
        .Field("spawnFrequency", &ExtraSpawningComponent::spawnFrequency)
        .Field("SpawnLimit", &ExtraSpawningComponent::SpawnLimit);
}
