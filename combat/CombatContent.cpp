/*
 * Enters the combat library's types in the content type registry, through one function that is a
 * straight run of Add calls. Control first passes a gate on the registry's answer to AddLibrary,
 * then goes through the six libraries combat stands on, and last adds combat's own types group by
 * group. The function keeps no state of its own: whatever it does lands in the registry passed by
 * reference. Types are given as template arguments alone, so a new one needs both its header above
 * and an Add line in the group it belongs to.
 */
#include "combat/CombatContent.h"

#include "combat/armor/ArmorPowerupScriptable.h"
#include "combat/armor/ArmorScriptable.h"
#include "combat/armor/BaseArmorMechanicBehaviour.h"
#include "combat/bullets/BaseBulletScript.h"
#include "combat/bullets/BulletManagerClass.h"
#include "combat/bullets/BulletMovementBehaviour.h"
#include "combat/bullets/BulletPowerupEffects.h"
#include "combat/bullets/EnemyBulletsPoolManager.h"
#include "combat/bullets/ExplodeyBulletScript.h"
#include "combat/bullets/ExplosionScript.h"
#include "combat/bullets/PlayerBulletBehaviour.h"
#include "combat/bullets/SmartBulletScript.h"
#include "combat/cars/CarTypes.h"
#include "combat/cars/GhostCarTest.h"
#include "combat/cars/NewCarClass.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/cars/PlayerEffects.h"
#include "combat/cars/PlayerStats.h"
#include "combat/effects/RagDollPooler.h"
#include "combat/effects/VFXScript.h"
#include "combat/scene/AudioManager.h"
#include "combat/scene/CineMaCamera.h"
#include "combat/scene/DelayDisable.h"
#include "combat/scene/PoolingManager.h"
#include "combat/scene/RotateScript.h"
#include "combat/scene/RuntimeStaticBatcher.h"
#include "combat/specials/IceCreamSpecialPooler.h"
#include "combat/specials/RocketTest.h"
#include "combat/specials/SpecialAttack.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "combat/vehicle/VehicleEffects.h"
#include "combat/vehicle/VehicleExamples.h"
#include "combat/weapons/LazerBehaviourScript.h"
#include "combat/weapons/LazerPowerUpBehaviour.h"
#include "combat/weapons/LazerPowerupEffects.h"
#include "combat/weapons/LazerWeaponScript.h"
#include "combat/weapons/NormalWeaponScript.h"
#include "combat/weapons/WeaponPrefabScripts.h"
#include "combat/weapons/WeaponScriptable.h"
#include "combat/weapons/WeaponTypes.h"
#include "common/CommonContent.h"
#include "engine/anim/AnimContent.h"
#include "engine/audio/AudioContent.h"
#include "engine/camera/CameraContent.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/ui/UiContent.h"

void RegisterCombatContent(engine::TypeRegistry& registry) {
    // The function passes itself to AddLibrary, so the library is identified by its own
    // registration function and needs no separate name or number. On a false answer the call ends
    // here, before the dependencies and before the first Add, so it leaves no half-registered
    // library behind.
    if (!registry.AddLibrary(RegisterCombatContent)) {
        return;
    }
    // The libraries below combat go in first, so their types are already in the registry when
    // combat's own follow. They come after the gate, so a call that was turned away does not walk
    // through them either.
    RegisterCommonContent(registry);
    engine::RegisterPhysicsContent(registry);
    engine::RegisterAnimContent(registry);
    engine::RegisterAudioContent(registry);
    engine::RegisterCameraContent(registry);
    engine::RegisterUiContent(registry);

    // Effects, sounds and the match's pools.
    registry.Add<VFXType>();
    registry.Add<VFXScript>();
    registry.Add<AudioType>();
    registry.Add<AudioElement>();
    registry.Add<AudioManager>();
    registry.Add<AudioObjectScript>();
    registry.Add<PoolingManager>();
    registry.Add<PVEPoolingManager>();
    registry.Add<Pickups>();
    registry.Add<PVPPoolingManager>();

    // Scene helpers.
    registry.Add<RagDollScript>();
    registry.Add<RagDollPooler>();
    registry.Add<CineMaCamera>();
    registry.Add<DelayDisable>();
    registry.Add<CallDestroy>();
    registry.Add<DestroyerScript>();
    registry.Add<RotateScript>();
    registry.Add<StaticBatched>();
    registry.Add<RuntimeStaticBatcher>();
    // GhostCarTest is declared among the cars, in combat/cars, although it is registered with the
    // scene helpers.
    registry.Add<GhostCarTest>();

    // The kinds every car and hit share, and the car base with its effects and statuses.
    registry.Add<DamageType>();
    registry.Add<CarType>();
    registry.Add<StatusNames>();
    // The two gradient types are nested in PlayerEffects, hence the qualified names. Each has an
    // Add of its own next to the class that contains them.
    registry.Add<PlayerEffects::GradientName>();
    registry.Add<PlayerEffects::GradientTheme>();
    registry.Add<PlayerEffects>();
    registry.Add<PlayerStats>();
    registry.Add<NewCarClass>();
    registry.Add<NewPlayerCar>();

    // Armour items, the armour power-ups and the behaviours they add to a car.
    registry.Add<ArmorScriptable>();
    registry.Add<ArmorTypes>();
    registry.Add<ArmorPowerupScriptable>();
    registry.Add<BumpingArmorPowerupScriptable>();
    registry.Add<DamageReductionArmorPowerupScriptable>();
    registry.Add<EvasionArmorPowerupScriptable>();
    registry.Add<DamageReflectionArmorPowerupScriptable>();
    registry.Add<HealthRegenArmorPowerupScriptable>();
    registry.Add<ShieldArmorPowerupScriptable>();
    registry.Add<StatusDurationReductionArmorPowerupScriptable>();

    // Power-ups add the behaviours while the game runs; registered, a copy of a car keeps them.
    registry.Add<BaseArmorMechanicBehaviour>();
    registry.Add<DamageReductionArmorBehaviour>();
    registry.Add<DamageReflectionArmorBehaviour>();
    registry.Add<EvasionArmorBehaviour>();
    registry.Add<HealthRegenArmorBehaviour>();
    registry.Add<ShieldArmorBehaviour>();
    registry.Add<StatusDurationReductionArmorBehaviour>();
    registry.Add<ArmorSystem>();

    // Weapon items and the weapon every player-side car carries.
    registry.Add<WeaponTypes>();
    registry.Add<WeaponScriptable>();
    registry.Add<NormalWeaponScriptable>();
    registry.Add<WeaponPrefabScripts>();
    registry.Add<NormalWeaponScript>();

    // The laser, its beams and the base of the power-ups the beams carry.
    registry.Add<LazerWeaponScriptable>();
    registry.Add<LazerWeaponScript>();
    registry.Add<LazerBehaviourScript>();
    registry.Add<LazerPowerUpBehaviour>();
    // The laser's effects are types apart from the bullets' effects. Ignite, bomb, lightning and
    // bounce are registered once here and once more among the bullets under other names, so a
    // change to one weapon's list does not carry over to the other's.
    registry.Add<LazerIgniteEffect>();
    registry.Add<LazerBombEffect>();
    registry.Add<LazerLightningEffect>();
    registry.Add<LazerBounceEffect>();

    // Bullets, their pools and the components power-ups add to them, and the area blast.
    registry.Add<BulletType>();
    registry.Add<BaseBulletScript>();
    registry.Add<NormalBulletScript>();
    registry.Add<SmartBulletScript>();
    registry.Add<SpinnyShootyBullet>();
    registry.Add<ExplodeyBulletScript>();
    registry.Add<BoomerangBulletScript>();
    registry.Add<PlayerBulletBehaviour>();
    // These five are the bullets' counterpart of the laser effects; pierce is the one without a
    // laser version. BounceEffect and BombEffect carry no weapon in their names, so take care not
    // to mix them up with LazerBounceEffect and LazerBombEffect.
    registry.Add<PierceEffect>();
    registry.Add<BounceEffect>();
    registry.Add<BombEffect>();
    registry.Add<NormalWeaponLightningEffect>();
    registry.Add<IgniteNormalWeaponEffect>();
    registry.Add<BulletMovementBehaviour>();
    registry.Add<BoomerangMovementBehaviour>();
    registry.Add<BulletManagerClass>();
    registry.Add<PlayerBulletsPoolManager>();
    registry.Add<SmartPlayerBulletsPoolManager>();
    registry.Add<BulletPooler>();
    registry.Add<EnemyBulletsPoolManager>();
    registry.Add<EnemyExplodeyBulletsPoolManager>();
    registry.Add<EnemySpinnyShootyBulletsPoolManager>();
    registry.Add<ExplosionScript>();

    // Special attacks, the rockets and ice creams some of them drop, and their pools.
    registry.Add<SpecialAttack>();
    // Each special attack is registered as a type of its own beside SpecialAttack, so a new attack
    // needs its own line here even when it brings no pool or projectile.
    registry.Add<SpecialAttackAcid>();
    registry.Add<SpecialAttackElectricRing>();
    registry.Add<SpecialAttackFireRing>();
    registry.Add<SpecialAttackGhostCar>();
    registry.Add<SpecialAttackIceCream>();
    registry.Add<SpecialAttackRicochet>();
    registry.Add<SpecialAttackRockets>();
    registry.Add<SpecialAttackShockWave>();
    registry.Add<SpecialAttackTireComet>();
    registry.Add<RocketTest>();
    registry.Add<SpecialAttackRocketPooler>();
    registry.Add<IceCreamSpecialPooler>();

    // The vehicle controller, its per-car tuning and the components that come with it.
    registry.Add<Tarvo::VehicleController::VehicleType>();
    // The vehicle types live in Tarvo::VehicleController rather than the global namespace, so they
    // are written out in full. The two components from the nested Examples namespace are
    // registered on the same terms as the rest, which means that content may name them and
    // removing them would affect such content.
    registry.Add<Tarvo::VehicleController::VehicleBehaviour>();
    registry.Add<Tarvo::VehicleController::VehicleEffects>();
    registry.Add<Tarvo::VehicleController::Examples::ExamplePropeller>();
    registry.Add<Tarvo::VehicleController::Examples::ExampleWaypoint>();
}
