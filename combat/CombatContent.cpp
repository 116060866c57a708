#include "combat/CombatContent.h"

#include "combat/ArmorPowerupScriptable.h"
#include "combat/ArmorScriptable.h"
#include "combat/AudioManager.h"
#include "combat/BaseArmorMechanicBehaviour.h"
#include "combat/CarTypes.h"
#include "combat/CineMaCamera.h"
#include "combat/DelayDisable.h"
#include "combat/GhostCarTest.h"
#include "combat/IAVCNewInput.h"
#include "combat/IDamageTextPooler.h"
#include "combat/IDamageTextScript.h"
#include "combat/IEnemyMarkerPooler.h"
#include "combat/IEnemyMarkerScript.h"
#include "combat/IEnemyPooler.h"
#include "combat/IGameManager.h"
#include "combat/IGameModeManager.h"
#include "combat/IGameStatics.h"
#include "combat/IGoldStack.h"
#include "combat/IHealthBarScript.h"
#include "combat/IHealthDrop.h"
#include "combat/IInGameControlsUIScript.h"
#include "combat/IInGameItem.h"
#include "combat/IPVPPickup.h"
#include "combat/IPVPPowerupRoullette.h"
#include "combat/ISmallPowerupIconScript.h"
#include "combat/IUIManager.h"
#include "combat/Item.h"
#include "combat/NewCarClass.h"
#include "combat/NewPlayerCar.h"
#include "combat/PlayerEffects.h"
#include "combat/PoolingManager.h"
#include "combat/PowerUp.h"
#include "combat/RagDollPooler.h"
#include "combat/RotateScript.h"
#include "combat/RuntimeStaticBatcher.h"
#include "combat/StageScriptable.h"
#include "combat/VFXScript.h"
#include "combat/VehicleBehaviour.h"
#include "combat/VehicleEffects.h"
#include "combat/VehicleExamples.h"
#include "engine/content/TypeRegistry.h"

namespace {

// The in-run interface's classes that combat reaches, as abstract types that templates can refer to
// and that the interface's classes take their fields from.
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

// What combat reaches of the subsystems above it: content refers to these, the subsystems fill them.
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
    registry.RegisterComponent<IGameStatics>()
        .Field("AudioRollOfMode", &IGameStatics::AudioRollOfMode)
        .Field("AudioRollOfMinDistance", &IGameStatics::AudioRollOfMinDistance)
        .Field("AudioRollOfMaxDistance", &IGameStatics::AudioRollOfMaxDistance);
}

// The data of the subsystems above that combat reads; they build the rest of it on these.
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
}

void RegisterEffectsAndAudio(engine::TypeRegistry& registry) {
    registry.RegisterEnum<VFXType>({
#define COMBAT_VFX_TYPE_ENTRY(name) {#name, VFXType::name},
        COMBAT_VFX_TYPES(COMBAT_VFX_TYPE_ENTRY)
#undef COMBAT_VFX_TYPE_ENTRY
    });
    registry.RegisterComponent<VFXScript>()
        .Field("VFXType", &VFXScript::VFXType)
        .Field("Number", &VFXScript::Number)
        .AfterLoad(&VFXScript::MakeID);
    registry.RegisterEnum<AudioType>({
#define COMBAT_AUDIO_TYPE_ENTRY(name) {#name, AudioType::name},
        COMBAT_AUDIO_TYPES(COMBAT_AUDIO_TYPE_ENTRY)
#undef COMBAT_AUDIO_TYPE_ENTRY
    });
    registry.RegisterRecord<AudioElement>()
        .Field("AudioName", &AudioElement::AudioName)
        .Field("AudioType", &AudioElement::AudioType)
        .Field("Clip", &AudioElement::Clip);
    registry.RegisterComponent<AudioManager>()
        .Field("SFXAudioVal", &AudioManager::SFXAudioVal)
        .Field("InGameSFXAudioVal", &AudioManager::InGameSFXAudioVal)
        .Field("MusicAudioVal", &AudioManager::MusicAudioVal)
        .Field("AudioMixer", &AudioManager::AudioMixer)
        .Field("MusicSource", &AudioManager::MusicSource)
        .Field("SFXSource", &AudioManager::SFXSource)
        .Field("EngineAudioSource", &AudioManager::EngineAudioSource)
        .Field("AudioElements", &AudioManager::AudioElements)
        .Field("LowPitch", &AudioManager::LowPitch)
        .Field("HighPitch", &AudioManager::HighPitch);
    registry.RegisterComponent<AudioObjectScript>().Field("AudioSource", &AudioObjectScript::AudioSource);
    registry.RegisterComponent<PoolingManager>()
        .Field("enemyMarkerPooler", &PoolingManager::enemyMarkerPooler)
        .Field("damageTextPooler", &PoolingManager::damageTextPooler)
        .Field("VFXPoolerParent", &PoolingManager::VFXPoolerParent)
        .Field("AudioObjectPrefab", &PoolingManager::AudioObjectPrefab);
    registry.RegisterComponent<PVEPoolingManager>()
        .Base<PoolingManager>()
        .Field("EnemyPoolerParent", &PVEPoolingManager::EnemyPoolerParent)
        .Field("itemDropPrefab", &PVEPoolingManager::itemDropPrefab)
        .Field("goldDropPrefab", &PVEPoolingManager::goldDropPrefab)
        .Field("healthDropPrefab", &PVEPoolingManager::healthDropPrefab);
    registry.RegisterComponent<PVPPoolingManager>()
        .Base<PoolingManager>()
        .Field("HealthPickupPrefab", &PVPPoolingManager::HealthPickupPrefab)
        .Field("PowerUpPickupPrefab", &PVPPoolingManager::PowerUpPickupPrefab)
        .Field("SpecialPickupPrefab", &PVPPoolingManager::SpecialPickupPrefab)
        .Field("SmallPowerupIconsPrefab", &PVPPoolingManager::SmallPowerupIconsPrefab)
        .Field("PVPPowerupRoullettePrefab", &PVPPoolingManager::PVPPowerupRoullettePrefab)
        .Field("SpawnTime", &PVPPoolingManager::SpawnTime);
}

void RegisterSceneHelpers(engine::TypeRegistry& registry) {
    registry.RegisterComponent<RagDollScript>()
        .Field("Joints", &RagDollScript::Joints)
        .Field("Hip", &RagDollScript::Hip);
    registry.RegisterComponent<RagDollPooler>().Field("RagDollPrefab", &RagDollPooler::RagDollPrefab);
    registry.RegisterComponent<CineMaCamera>()
        .Field("mainCamera", &CineMaCamera::mainCamera)
        .Field("defaultFov", &CineMaCamera::defaultFov);
    registry.RegisterComponent<DelayDisable>().Field("duration", &DelayDisable::duration);
    registry.RegisterComponent<CallDestroy>()
        .Field("AutomaticDeactivation", &CallDestroy::AutomaticDeactivation)
        .Field("delay", &CallDestroy::delay);
    registry.RegisterComponent<DestroyerScript>().Field("target", &DestroyerScript::target);
    registry.RegisterComponent<RotateScript>()
        .Field("toFollow", &RotateScript::toFollow)
        .Field("offSet", &RotateScript::offSet);
    registry.RegisterComponent<StaticBatched>();
    registry.RegisterComponent<RuntimeStaticBatcher>();
    registry.RegisterComponent<GhostCarTest>().Field("GhostCarExplosionID",
                                                     &GhostCarTest::GhostCarExplosionID);
}

// The kinds every car and hit share, and the car base with its effects and statuses.
void RegisterCars(engine::TypeRegistry& registry) {
    registry.RegisterEnum<DamageType>({{"Bullet", DamageType::Bullet},
                                       {"Lightning", DamageType::Lightning},
                                       {"Fire", DamageType::Fire},
                                       {"explosions", DamageType::explosions},
                                       {"Bumping", DamageType::Bumping},
                                       {"None", DamageType::None},
                                       {"Death", DamageType::Death},
                                       {"Healing", DamageType::Healing},
                                       {"Laser", DamageType::Laser},
                                       {"Special", DamageType::Special},
                                       {"StatusEffect", DamageType::StatusEffect},
                                       {"Reflection", DamageType::Reflection},
                                       {"All", DamageType::All}});
    registry.RegisterEnum<CarType>(
        {{"Player", CarType::Player}, {"Enemy", CarType::Enemy}, {"Unassigned", CarType::Unassigned}});
    registry.RegisterEnum<StatusNames>({{"Healthy", StatusNames::Healthy},
                                        {"Burning", StatusNames::Burning},
                                        {"Confused", StatusNames::Confused},
                                        {"Paralyzed", StatusNames::Paralyzed},
                                        {"Slowed", StatusNames::Slowed}});
    registry.RegisterEnum<PlayerEffects::GradientName>({{"Heal", PlayerEffects::GradientName::Heal},
                                                        {"LevelUp", PlayerEffects::GradientName::LevelUp},
                                                        {"Coins", PlayerEffects::GradientName::Coins}},
                                                       "GradientName");
    registry.RegisterRecord<PlayerEffects::GradientTheme>("GradientTheme")
        .Field("Name", &PlayerEffects::GradientTheme::Name)
        .Field("Gradient", &PlayerEffects::GradientTheme::Gradient);
    registry.RegisterComponent<PlayerEffects>()
        .Field("TextEffect", &PlayerEffects::TextEffect)
        .Field("WarningSprite", &PlayerEffects::WarningSprite)
        .Field("Texts", &PlayerEffects::Texts)
        .Field("Sprite", &PlayerEffects::Sprite)
        .Field("GradientList", &PlayerEffects::GradientList)
        .Field("HealingEffect", &PlayerEffects::HealingEffect)
        .Field("BurnEffect", &PlayerEffects::BurnEffect)
        .Field("ParalysisEffect", &PlayerEffects::ParalysisEffect)
        .Field("DamageUpEffect", &PlayerEffects::DamageUpEffect)
        .Field("LevelUpEffect", &PlayerEffects::LevelUpEffect)
        .Field("ShieldEffect", &PlayerEffects::ShieldEffect)
        .Field("InvincibilityEffect", &PlayerEffects::InvincibilityEffect)
        .Field("ChargingUpEffect", &PlayerEffects::ChargingUpEffect)
        .Field("PreExplosionChargingEffect", &PlayerEffects::PreExplosionChargingEffect)
        .Field("lastHealAmount", &PlayerEffects::lastHealAmount);
    registry.RegisterComponent<NewCarClass>()
        .Field("hitEffect", &NewCarClass::hitEffect)
        .Field("deathEffect", &NewCarClass::deathEffect)
        .Field("invincibleDuration", &NewCarClass::invincibleDuration)
        .Field("vehicleBehaviour", &NewCarClass::vehicleBehaviour)
        .Field("sphereCollider", &NewCarClass::sphereCollider)
        .Field("healthScript", &NewCarClass::healthScript)
        .Field("targetHealthPosition", &NewCarClass::targetHealthPosition)
        .Field("PlayerEffects", &NewCarClass::PlayerEffects)
        .Field("flashingObjects", &NewCarClass::flashingObjects);
    registry.RegisterComponent<NewPlayerCar>().Base<NewCarClass>();
}

// Armour items, the armour power-ups and the behaviours they add to a car.
void RegisterArmor(engine::TypeRegistry& registry) {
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
    registry.RegisterAsset<ArmorScriptable>()
        .Base<EquipmentItem>()
        .Field("UpgradeIncrementBase", &ArmorScriptable::UpgradeIncrementBase)
        .Field("baseArmorHealth", &ArmorScriptable::baseArmorHealth)
        .Field("ArmorPowerups", &ArmorScriptable::ArmorPowerups)
        .AfterLoad(&ArmorScriptable::OnAfterLoad);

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
    registry.RegisterEnum<ArmorTypes>({{"BumpingArmor", ArmorTypes::BumpingArmor},
                                       {"DamageReduction", ArmorTypes::DamageReduction},
                                       {"Evasion", ArmorTypes::Evasion},
                                       {"DamageReflection", ArmorTypes::DamageReflection},
                                       {"HealthRegen", ArmorTypes::HealthRegen},
                                       {"Shield", ArmorTypes::Shield},
                                       {"StatusDurationReduction", ArmorTypes::StatusDurationReduction}});
    registry.RegisterAsset<ArmorPowerupScriptable>()
        .Base<PowerUp>()
        .Field("ArmorPriority", &ArmorPowerupScriptable::ArmorPriority)
        .Field("EffectValue", &ArmorPowerupScriptable::EffectValue)
        .Field("ArmorType", &ArmorPowerupScriptable::ArmorType);
    registry.RegisterAsset<BumpingArmorPowerupScriptable>().Base<ArmorPowerupScriptable>();
    registry.RegisterAsset<DamageReductionArmorPowerupScriptable>().Base<ArmorPowerupScriptable>().Field(
        "DamageReductionType", &DamageReductionArmorPowerupScriptable::DamageReductionType);
    registry.RegisterAsset<EvasionArmorPowerupScriptable>().Base<ArmorPowerupScriptable>();
    registry.RegisterAsset<DamageReflectionArmorPowerupScriptable>().Base<ArmorPowerupScriptable>().Field(
        "ReflectionColor", &DamageReflectionArmorPowerupScriptable::ReflectionColor);
    registry.RegisterAsset<HealthRegenArmorPowerupScriptable>().Base<ArmorPowerupScriptable>().Field(
        "HealAmount", &HealthRegenArmorPowerupScriptable::HealAmount);
    registry.RegisterAsset<ShieldArmorPowerupScriptable>().Base<ArmorPowerupScriptable>().Field(
        "ShieldDownTime", &ShieldArmorPowerupScriptable::ShieldDownTime);
    registry.RegisterAsset<StatusDurationReductionArmorPowerupScriptable>().Base<ArmorPowerupScriptable>();

    // Power-ups add the behaviours while the game runs; registered, a copy of a car keeps them.
    registry.RegisterComponent<BaseArmorMechanicBehaviour>()
        .Field("ArmorPriority", &BaseArmorMechanicBehaviour::ArmorPriority)
        .Field("EffectValue", &BaseArmorMechanicBehaviour::EffectValue)
        .Field("ArmorMechanicType", &BaseArmorMechanicBehaviour::ArmorMechanicType)
        .Field("ArmorOwner", &BaseArmorMechanicBehaviour::ArmorOwner);
    registry.RegisterComponent<DamageReductionArmorBehaviour>().Base<BaseArmorMechanicBehaviour>().Field(
        "DamageReductionType", &DamageReductionArmorBehaviour::DamageReductionType);
    registry.RegisterComponent<DamageReflectionArmorBehaviour>().Base<BaseArmorMechanicBehaviour>().Field(
        "ReflectionColor", &DamageReflectionArmorBehaviour::ReflectionColor);
    registry.RegisterComponent<EvasionArmorBehaviour>().Base<BaseArmorMechanicBehaviour>();
    registry.RegisterComponent<HealthRegenArmorBehaviour>().Base<BaseArmorMechanicBehaviour>().Field(
        "HealAmount", &HealthRegenArmorBehaviour::HealAmount);
    registry.RegisterComponent<ShieldArmorBehaviour>()
        .Base<BaseArmorMechanicBehaviour>()
        .Field("ShieldDownTime", &ShieldArmorBehaviour::ShieldDownTime)
        .Field("Shielded", &ShieldArmorBehaviour::Shielded);
    registry.RegisterComponent<StatusDurationReductionArmorBehaviour>().Base<BaseArmorMechanicBehaviour>();
    registry.RegisterComponent<ArmorSystem>();
}

// The vehicle controller, its per-car tuning and the components that come with it.
void RegisterVehicles(engine::TypeRegistry& registry) {
    using namespace Tarvo::VehicleController;
    registry.RegisterEnum<VehicleType>({{"FourWheels", VehicleType::FourWheels},
                                        {"TwoWheels", VehicleType::TwoWheels},
                                        {"None", VehicleType::None}});
    registry.RegisterAsset<VehicleBehaviourSettings>()
        .Field("acceleration", &VehicleBehaviourSettings::acceleration)
        .Field("maxSpeed", &VehicleBehaviourSettings::maxSpeed)
        .Field("breakSpeed", &VehicleBehaviourSettings::breakSpeed)
        .Field("boostSpeed", &VehicleBehaviourSettings::boostSpeed)
        .Field("maxSpeedToStartReverse", &VehicleBehaviourSettings::maxSpeedToStartReverse)
        .Field("steering", &VehicleBehaviourSettings::steering)
        .Field("maxStrafingSpeed", &VehicleBehaviourSettings::maxStrafingSpeed)
        .Field("gravity", &VehicleBehaviourSettings::gravity)
        .Field("drift", &VehicleBehaviourSettings::drift)
        .Field("vehicleBodyTilt", &VehicleBehaviourSettings::vehicleBodyTilt)
        .Field("forwardTilt", &VehicleBehaviourSettings::forwardTilt)
        .Field("angularDrag", &VehicleBehaviourSettings::angularDrag)
        .Field("turnInAir", &VehicleBehaviourSettings::turnInAir)
        .Field("turnWhenStationary", &VehicleBehaviourSettings::turnWhenStationary)
        .Field("twoWheelTilt", &VehicleBehaviourSettings::twoWheelTilt)
        .Field("stopSlopeSlide", &VehicleBehaviourSettings::stopSlopeSlide)
        .Field("groundMask", &VehicleBehaviourSettings::groundMask);
    registry.RegisterComponent<VehicleBehaviour>()
        .Field("vehicleModel", &VehicleBehaviour::vehicleModel)
        .Field("physicsSphere", &VehicleBehaviour::physicsSphere)
        .Field("vehicleBody", &VehicleBehaviour::vehicleBody)
        .Field("vehicleType", &VehicleBehaviour::vehicleType)
        .Field("frontLeftWheel", &VehicleBehaviour::frontLeftWheel)
        .Field("frontRightWheel", &VehicleBehaviour::frontRightWheel)
        .Field("backLeftWheel", &VehicleBehaviour::backLeftWheel)
        .Field("backRightWheel", &VehicleBehaviour::backRightWheel)
        .Field("vehicleSettings", &VehicleBehaviour::vehicleSettings)
        .Field("FreeRotation", &VehicleBehaviour::FreeRotation)
        .Field("FreeDriving", &VehicleBehaviour::FreeDriving);
    registry.RegisterComponent<VehicleEffects>()
        .Field("alwaysSmoke", &VehicleEffects::alwaysSmoke)
        .Field("skidSpeedThreshold", &VehicleEffects::skidSpeedThreshold, engine::NonZero)
        .Field("skidAngleThreshold", &VehicleEffects::skidAngleThreshold);
    registry.RegisterComponent<Examples::ExamplePropeller>()
        .Field("propeller", &Examples::ExamplePropeller::propeller)
        .Field("rotationSpeed", &Examples::ExamplePropeller::rotationSpeed);
    registry.RegisterComponent<Examples::ExampleWaypoint>();
}

}  // namespace

void RegisterCombatContent(engine::TypeRegistry& registry) {
    RegisterInterfaceServices(registry);
    RegisterNeighbourInterfaces(registry);
    RegisterNeighbourData(registry);
    RegisterEffectsAndAudio(registry);
    RegisterSceneHelpers(registry);
    RegisterVehicles(registry);
    RegisterCars(registry);
    RegisterArmor(registry);
}
