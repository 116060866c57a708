#pragma once
// A decoy player's preset car as made in the editor: its persona and equipment. The versus match draws
// its opponents' trees and equipment by its own rules and reads none of these.

#include "combat/armor/ArmorScriptable.h"
#include "combat/weapons/WeaponScriptable.h"
#include "engine/ai/BehaviourTreeAsset.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "interfaces/profile/CarStatsScriptable.h"

class PVPPlayerScriptable : public CarStatsScriptable {
public:
    static void Describe(engine::TypeBuilder<PVPPlayerScriptable>& type);

    engine::AssetRef<engine::bt::BehaviourTreeAsset> PlayerAIPersona;
    bool RandomizeEquipment = true;
    engine::AssetRef<WeaponScriptable> PlayerAIWeapon;
    engine::AssetRef<ArmorScriptable> PlayerAIArmor;
};
