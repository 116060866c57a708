#pragma once
// The enemy catalogue of a wave-mode scene: every enemy asset the scene may pool, found by its ID.
// The wave-mode match manager holds it and builds the lookup at match start; the enemy pools look
// their asset up in it.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"

class EnemyDataScriptable : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<EnemyDataScriptable>& type);

    std::vector<engine::AssetRef<NormalEnemyScriptable>> normalEnemyList;
    std::map<std::string, engine::AssetRef<NormalEnemyScriptable>, std::less<>> enemyDictionary;  // by ID

    // A new lookup of every asset of the list under its ID; of two with one ID the first is kept, with
    // an error log.
    void InitializeEnemyData();
    // The asset of that ID in the lookup; null when it has none.
    const NormalEnemyScriptable* Find(std::string_view id) const;

private:
    // Two assets of one ID cannot both be found.
    std::vector<std::string> RepeatedIDs() const;
};
