#pragma once
// The behaviour trees the versus mode draws from, one for each opponent it sets up.

#include <vector>

#include "engine/ai/BehaviourTreeAsset.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"

class OpponentBehaviours : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<OpponentBehaviours>& type);

    std::vector<engine::AssetRef<engine::bt::BehaviourTreeAsset>> AIBehaviourList;  // at least one
};
