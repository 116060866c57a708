/*
 * Builds the enemy lookup from the list, answers searches by ID from it, and checks the list for
 * repeated IDs. Find reads only what the last InitializeEnemyData stored, so before that call it
 * returns null, and later changes to the list stay unseen until the next one.
 */
#include "interfaces/modes/EnemyDataScriptable.h"

#include <set>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

void EnemyDataScriptable::InitializeEnemyData() {
    enemyDictionary.clear();
    for (const engine::AssetRef<NormalEnemyScriptable>& enemy : normalEnemyList) {
        // An empty list entry is skipped; emplace leaves an existing key untouched, so the earlier
        // enemy stays and at() below can name it.
        if (enemy && !enemyDictionary.emplace(enemy->ID, enemy).second) {
            engine::Log::Error("the enemy catalogue has two enemies of the ID " + enemy->ID + "; " +
                               enemyDictionary.at(enemy->ID)->AssetId() + " is kept, " + enemy->AssetId() +
                               " left out");
        }
    }
}

const NormalEnemyScriptable* EnemyDataScriptable::Find(std::string_view id) const {
    const auto found = enemyDictionary.find(id);
    return found != enemyDictionary.end() ? found->second.Get() : nullptr;
}

// The IDs are set after this check runs, so it works them out itself.
std::vector<std::string> EnemyDataScriptable::RepeatedIDs() const {
    std::vector<std::string> problems;
    std::set<std::string, std::less<>> ids;
    for (const engine::AssetRef<NormalEnemyScriptable>& enemy : normalEnemyList) {
        if (!enemy) {
            continue;
        }
        const std::string id = NormalEnemyScriptable::MakeID(enemy->enemyName, enemy->enemyType);
        // Each repeat after the first adds its own problem: three enemies of one ID give two.
        if (!ids.insert(id).second) {
            problems.push_back("normalEnemyList: two enemies have the ID " + id + " (" + enemy->AssetId() +
                               ")");
        }
    }
    return problems;
}

void EnemyDataScriptable::Describe(engine::TypeBuilder<EnemyDataScriptable>& type) {
    type.Field("normalEnemyList", &EnemyDataScriptable::normalEnemyList, engine::NonZero)
        .Check(&EnemyDataScriptable::RepeatedIDs);
}
