#include "combat/CombatContent.h"
#include "interfaces/InterfacesContent.h"

#include "combat/armor/ArmorPowerupScriptable.h"
#include "combat/armor/ArmorScriptable.h"
#include "combat/armor/BaseArmorMechanicBehaviour.h"
#include "combat/cars/CarTypes.h"
#include "combat/cars/GhostCarTest.h"
#include "combat/cars/NewCarClass.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/cars/PlayerEffects.h"
#include "combat/effects/RagDollPooler.h"
#include "combat/effects/VFXScript.h"
#include "combat/scene/AudioManager.h"
#include "combat/scene/CineMaCamera.h"
#include "combat/scene/DelayDisable.h"
#include "combat/scene/PoolingManager.h"
#include "combat/scene/RotateScript.h"
#include "combat/scene/RuntimeStaticBatcher.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "combat/vehicle/VehicleEffects.h"
#include "combat/vehicle/VehicleExamples.h"
#include "engine/content/TypeRegistry.h"
#include "interfaces/enemies/IEnemyPooler.h"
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
#include "interfaces/modes/PowerUp.h"
#include "interfaces/modes/StageScriptable.h"
#include "interfaces/profile/IGameStatics.h"
#include "interfaces/profile/Item.h"

namespace {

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
    registry.RegisterAsset<ArmorScriptable>()
        .Base<EquipmentItem>()
        .Field("UpgradeIncrementBase", &ArmorScriptable::UpgradeIncrementBase)
        .Field("baseArmorHealth", &ArmorScriptable::baseArmorHealth)
        .Field("ArmorPowerups", &ArmorScriptable::ArmorPowerups)
        .AfterLoad(&ArmorScriptable::OnAfterLoad);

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
    RegisterInterfacesContent(registry);
    RegisterEffectsAndAudio(registry);
    RegisterSceneHelpers(registry);
    RegisterVehicles(registry);
    RegisterCars(registry);
    RegisterArmor(registry);
}
