#include "interfaces/InterfacesContent.h"

#include "engine/content/TypeRegistry.h"
#include "interfaces/enemies/IEnemyPooler.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"
#include "interfaces/hud/IAVCNewInput.h"
#include "interfaces/hud/IDamageTextPooler.h"
#include "interfaces/hud/IDamageTextScript.h"
#include "interfaces/hud/IEnemyMarkerPooler.h"
#include "interfaces/hud/IEnemyMarkerScript.h"
#include "interfaces/hud/IHealthBarScript.h"
#include "interfaces/hud/IInGameControlsUIScript.h"
#include "interfaces/hud/ISmallPowerupIconScript.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IGameModeManager.h"
#include "interfaces/modes/IGoldStack.h"
#include "interfaces/modes/IHealthDrop.h"
#include "interfaces/modes/IInGameItem.h"
#include "interfaces/modes/IPVPPickup.h"
#include "interfaces/modes/IPVPPowerupRoullette.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/modes/PowerUp.h"
#include "interfaces/modes/StageScriptable.h"
#include "interfaces/profile/IGameStatics.h"
#include "interfaces/profile/Item.h"

namespace {

// The in-run interface's seams: abstract types that templates can refer to and that the interface's
// classes take their fields from.
void RegisterInterfaceServices(engine::TypeRegistry& registry) {
    registry.RegisterComponent<IDamageTextScript>();
    registry.RegisterComponent<IDamageTextPooler>();
    registry.RegisterComponent<IEnemyMarkerScript>().Field("SkullImage", &IEnemyMarkerScript::SkullImage);
    registry.RegisterComponent<IEnemyMarkerPooler>();
    registry.RegisterComponent<IHealthBarScript>().Field("HealthBarImage", &IHealthBarScript::HealthBarImage);
    registry.RegisterComponent<IInGameControlsUIScript>()
        .Field("StatusEffectUIHolder", &IInGameControlsUIScript::StatusEffectUIHolder)
        .Field("StatusEffectDurationBar", &IInGameControlsUIScript::StatusEffectDurationBar)
        .Field("StatusEffectIcon", &IInGameControlsUIScript::StatusEffectIcon)
        .Field("BurningStatusColor", &IInGameControlsUIScript::BurningStatusColor)
        .Field("ParalyzedStatusColor", &IInGameControlsUIScript::ParalyzedStatusColor)
        .Field("SlowedStatusColor", &IInGameControlsUIScript::SlowedStatusColor)
        .Field("BurningSprite", &IInGameControlsUIScript::BurningSprite)
        .Field("ParalyzedSprite", &IInGameControlsUIScript::ParalyzedSprite)
        .Field("SlowedSprite", &IInGameControlsUIScript::SlowedSprite);
    registry.RegisterComponent<ISmallPowerupIconScript>();
    registry.RegisterComponent<IAVCNewInput>();
    registry.RegisterComponent<IUIManager>()
        .Field("EnemyMarkerCanvas", &IUIManager::EnemyMarkerCanvas)
        .Field("EnemyMarkerTransform", &IUIManager::EnemyMarkerTransform)
        .Field("GameControlsScript", &IUIManager::GameControlsScript);
}

// The match's seams: content refers to these, the subsystems above fill them.
void RegisterNeighbourInterfaces(engine::TypeRegistry& registry) {
    registry.RegisterEnum<GameModeType>(
        {{"Undecided", GameModeType::Undecided}, {"PVE", GameModeType::PVE}, {"PVP", GameModeType::PVP}});
    registry.RegisterComponent<IGameManager>();
    registry.RegisterComponent<IEnemyPooler>();
    registry.RegisterComponent<IGoldStack>();
    registry.RegisterComponent<IHealthDrop>();
    registry.RegisterComponent<IInGameItem>();
    registry.RegisterComponent<IPVPPickup>();
    registry.RegisterComponent<IPVPPowerupRoullette>();
    registry.RegisterComponent<IGameModeManager>();
    registry.RegisterComponent<IWaveManager>().Base<IGameModeManager>();
    registry.RegisterComponent<IGameStatics>()
        .Field("AudioRollOfMode", &IGameStatics::AudioRollOfMode)
        .Field("AudioRollOfMinDistance", &IGameStatics::AudioRollOfMinDistance)
        .Field("AudioRollOfMaxDistance", &IGameStatics::AudioRollOfMaxDistance);
}

// The data of the subsystems above that lower code reads; they build the rest of it on these.
void RegisterNeighbourData(engine::TypeRegistry& registry) {
    registry.RegisterAsset<NormalEnemyScriptable>().Field("ID", &NormalEnemyScriptable::ID, engine::NonZero);
    registry.RegisterAsset<EnemyFormations>()
        .Field("enemyScriptables", &EnemyFormations::enemyScriptables)
        .Field("enemyNumbers", &EnemyFormations::enemyNumbers)
        .Field("givesLevel", &EnemyFormations::givesLevel)
        .Field("numOfHearts", &EnemyFormations::numOfHearts)
        .Field("numOfDrops", &EnemyFormations::numOfDrops);
    registry.RegisterRecord<RoundFormations>().Field("waves", &RoundFormations::waves);
    registry.RegisterAsset<StageScriptable>().Field("StageRounds", &StageScriptable::StageRounds);
    registry.RegisterEnum<ItemType>({{"Armor", ItemType::Armor},
                                     {"Damage", ItemType::Damage},
                                     {"Car", ItemType::Car},
                                     {"Wild", ItemType::Wild},
                                     {"Heart", ItemType::Heart},
                                     {"Resource", ItemType::Resource}});
    registry.RegisterEnum<Rarity>(
        {{"Common", Rarity::Common}, {"Uncommon", Rarity::Uncommon}, {"Rare", Rarity::Rare}});
    registry.RegisterAsset<Item>()
        .Field("itemName", &Item::itemName)
        .Field("itemNameArb", &Item::itemNameArb)
        .Field("Type", &Item::Type)
        .Field("Quality", &Item::Quality)
        .Field("Desc", &Item::Desc)
        .Field("ArbDesc", &Item::ArbDesc)
        .Field("UIDisplay", &Item::UIDisplay)
        .Field("BaseResourceCost", &Item::BaseResourceCost)
        .Field("ID", &Item::ID, engine::NonZero)
        .Field("Level", &Item::Level)
        .Field("priceValue", &Item::priceValue)
        .Field("AllowedInPVP", &Item::AllowedInPVP);
    registry.RegisterAsset<EquipmentItem>()
        .Base<Item>()
        .Field("atkBonus", &EquipmentItem::atkBonus)
        .Field("defenceBonus", &EquipmentItem::defenceBonus)
        .Field("passiveDesc", &EquipmentItem::passiveDesc)
        .Field("passiveDescArb", &EquipmentItem::passiveDescArb);
    registry.RegisterEnum<PowerUpTypes>({{"Damage", PowerUpTypes::Damage},
                                         {"LesserDamage", PowerUpTypes::LesserDamage},
                                         {"AttackSpeed", PowerUpTypes::AttackSpeed},
                                         {"LesserAttackSpeed", PowerUpTypes::LesserAttackSpeed},
                                         {"BulletAmount", PowerUpTypes::BulletAmount},
                                         {"Health", PowerUpTypes::Health},
                                         {"LesserHealth", PowerUpTypes::LesserHealth},
                                         {"HealthRecovery", PowerUpTypes::HealthRecovery},
                                         {"Bounce", PowerUpTypes::Bounce},
                                         {"Bomb", PowerUpTypes::Bomb},
                                         {"Ignite", PowerUpTypes::Ignite},
                                         {"Electric", PowerUpTypes::Electric},
                                         {"AttackBoost", PowerUpTypes::AttackBoost},
                                         {"Pierce", PowerUpTypes::Pierce},
                                         {"Armor", PowerUpTypes::Armor},
                                         {"SpecialFiller", PowerUpTypes::SpecialFiller}});
    registry.RegisterAsset<PowerUp>()
        .Field("powerupName", &PowerUp::powerupName)
        .Field("powerUpID", &PowerUp::powerUpID)
        .Field("allowedStack", &PowerUp::allowedStack)
        .Field("conflictList", &PowerUp::conflictList)
        .Field("powerUpSprite", &PowerUp::powerUpSprite)
        .Field("SmallPowerupSprite", &PowerUp::SmallPowerupSprite)
        .Field("PowerUpType", &PowerUp::PowerUpType)
        .Field("GoldPrice", &PowerUp::GoldPrice)
        .Field("GemPrice", &PowerUp::GemPrice)
        .Field("MovementPriority", &PowerUp::MovementPriority)
        .Field("SpawnsSmallIcon", &PowerUp::SpawnsSmallIcon)
        .Field("AllowedInPVP", &PowerUp::AllowedInPVP);
}

}  // namespace

void RegisterInterfacesContent(engine::TypeRegistry& registry) {
    RegisterInterfaceServices(registry);
    RegisterNeighbourInterfaces(registry);
    RegisterNeighbourData(registry);
}
