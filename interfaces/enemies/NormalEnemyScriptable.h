#pragma once
// The data asset of one enemy kind, the base of every enemy asset, as far as combat reads it: its ID
// keys the enemy pools. The enemies library builds the rest of it on this.

#include <string>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"

class NormalEnemyScriptable : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<NormalEnemyScriptable>& type);

    std::string ID;
};
