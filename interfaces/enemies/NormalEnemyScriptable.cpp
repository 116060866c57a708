/*
 * Loads an enemy kind, derives its ID and rejects kinds whose formations lead back to themselves.
 * Describe ties these together: it names the fields, attaches the loop check and has the ID built
 * once the fields are loaded.
 */
#include "interfaces/enemies/NormalEnemyScriptable.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "interfaces/modes/StageScriptable.h"

// A name of "Truck" with ShootingEnemy gives "TruckShootingEnemy". Renaming an entry in
// EnemyType's name list therefore changes the IDs that key pools and the catalogue.
std::string NormalEnemyScriptable::MakeID(const std::string& enemyName, EnemyType enemyType) {
    return enemyName + std::string(engine::EnumName(enemyType));
}

void NormalEnemyScriptable::OnAfterLoad() {
    ID = MakeID(enemyName, enemyType);
}

std::vector<std::string> NormalEnemyScriptable::FormationCycles() const {
    // Walks every kind the formations bring, and theirs in turn, looking for this one.
    std::vector<const NormalEnemyScriptable*> seen;
    // Kinds still to visit, used as a stack; the pointers are borrowed from the assets.
    std::vector<const NormalEnemyScriptable*> pending;
    // Null formations and unset enemy references are skipped, so a half-filled formation does not
    // stop the walk.
    const auto bring = [&pending](const NormalEnemyScriptable& kind) {
        for (const EnemyFormations* formation : kind.SpawnFormations()) {
            if (formation == nullptr) {
                continue;
            }
            for (const engine::AssetRef<NormalEnemyScriptable>& enemy : formation->enemyScriptables) {
                if (enemy) {
                    pending.push_back(enemy.Get());
                }
            }
        }
    };
    bring(*this);
    while (!pending.empty()) {
        const NormalEnemyScriptable* kind = pending.back();
        pending.pop_back();
        // Tested before the seen list, as this kind is never put there. If A brings B and B brings
        // A, B is popped and expanded, then A is popped and reported.
        if (kind == this) {
            return {
                "its spawn formations lead back to this enemy kind, which would make its pools without end"};
        }
        // Expanding a kind once ends the walk even when B and C bring each other without A; that
        // loop is reported when B or C is checked.
        if (std::find(seen.begin(), seen.end(), kind) == seen.end()) {
            seen.push_back(kind);
            bring(*kind);
        }
    }
    return {};
}

void NormalEnemyScriptable::Describe(engine::TypeBuilder<NormalEnemyScriptable>& type) {
    type.Field("enemyName", &NormalEnemyScriptable::enemyName, engine::NonZero)
        .Field("amountToGenerate", &NormalEnemyScriptable::amountToGenerate)
        .Field("enemyPrefab", &NormalEnemyScriptable::enemyPrefab, engine::Required)
        .Field("enemyType", &NormalEnemyScriptable::enemyType)
        .Field("vehicleSettings", &NormalEnemyScriptable::vehicleSettings, engine::Required)
        .Field("playerChaseSide", &NormalEnemyScriptable::playerChaseSide)
        .Field("BaseDamage", &NormalEnemyScriptable::BaseDamage)
        .Field("BumpingDamageModifier", &NormalEnemyScriptable::BumpingDamageModifier)
        .Field("deathEffect", &NormalEnemyScriptable::deathEffect)
        .Field("invincibleDuration", &NormalEnemyScriptable::invincibleDuration)
        .Field("healthMax", &NormalEnemyScriptable::healthMax, engine::Positive)
        .Field("readyDelay", &NormalEnemyScriptable::readyDelay)
        .Field("attackAnticipation", &NormalEnemyScriptable::attackAnticipation)
        .Field("itemDropRarity", &NormalEnemyScriptable::itemDropRarity)
        .Field("GoldStackNum", &NormalEnemyScriptable::GoldStackNum)
        .Field("TargetDistanceRange", &NormalEnemyScriptable::TargetDistanceRange)
        .Check(&NormalEnemyScriptable::FormationCycles)
        .AfterLoad(&NormalEnemyScriptable::OnAfterLoad);
}
