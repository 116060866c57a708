/*
 * Enters the enemy library's types into a type registry, so that one call brings in this library
 * and the combat types it builds on. The single function first asks the registry whether to go on,
 * then registers combat, then adds its own types group by group, from the shared base and the
 * driving AI to the bosses. Enums, components, assets and pools go in through the registry's own
 * Add, the behaviour tree types through engine::bt::AddTreeType. The function keeps no state: what
 * it adds goes to the registry it is handed, and it looks at no result of an Add.
 */
#include "enemies/EnemiesContent.h"

#include "combat/CombatContent.h"
#include "enemies/ai/BaseEnemyAI.h"
#include "enemies/ai/FixedPathMovement.h"
#include "enemies/ai/MovementAI.h"
#include "enemies/ai/NavigatorChild.h"
#include "enemies/ai/NormalMovement.h"
#include "enemies/attachments/EnemyFlameThrowerComponent.h"
#include "enemies/attachments/FireTrailComponent.h"
#include "enemies/attachments/ParalyzingPulseScript.h"
#include "enemies/attachments/TarAttackScript.h"
#include "enemies/base/BaseEnemyClass.h"
#include "enemies/base/MovingEnemyClass.h"
#include "enemies/bosses/BarrelTrainEnemy.h"
#include "enemies/bosses/ForkLiftMiniBossScript.h"
#include "enemies/bosses/ForkliftSlamEnemy.h"
#include "enemies/bosses/GunTrainEnemy.h"
#include "enemies/bosses/HelicopterBossEnemy.h"
#include "enemies/bosses/MatryushkaBossEnemyScript.h"
#include "enemies/bosses/RocketLauncherBossEnemy.h"
#include "enemies/bosses/RocketLauncherTrainEnemy.h"
#include "enemies/bosses/TrainHeadScript.h"
#include "enemies/bosses/TrainTrailerEnemy.h"
#include "enemies/charging/ChargingEnemyClass.h"
#include "enemies/healing/HealingEnemyScript.h"
#include "enemies/mines/BaseMineScript.h"
#include "enemies/mines/MineEnemy.h"
#include "enemies/mines/MineKinds.h"
#include "enemies/mines/MinePooler.h"
#include "enemies/mines/SpiderMineEnemy.h"
#include "enemies/pools/EnemyPooler.h"
#include "enemies/rocket/RocketEnemyClass.h"
#include "enemies/scene/Followers.h"
#include "enemies/scene/RotateSeeker.h"
#include "enemies/shooting/NewBikeEnemy.h"
#include "enemies/shooting/NewShootingEnemy.h"
#include "enemies/spawning/ExtraSpawningComponent.h"
#include "enemies/spawning/SpawningEnemyClass.h"
#include "enemies/throwables/FallingBoxScript.h"
#include "enemies/throwables/ThrowPlayer.h"
#include "enemies/throwables/ThrowableBox.h"
#include "enemies/throwing/BoxThrowingEnemy.h"
#include "enemies/versus/OpponentActions.h"
#include "enemies/versus/OpponentBehaviours.h"
#include "enemies/versus/OpponentConditions.h"
#include "enemies/versus/PlayerAIScript.h"
#include "enemies/versus/TargetPickers.h"
#include "engine/ai/BehaviourTreeAsset.h"
#include "engine/content/TypeRegistry.h"

// The header that declares this only forward declares the registry, so a caller can include it
// without pulling in any enemy header. A new enemy type needs its header among the includes and a
// line of its own in the body, as the types are named one by one as template arguments.
void RegisterEnemiesContent(engine::TypeRegistry& registry) {
    // The function hands itself to AddLibrary, and a false answer ends the call before combat or
    // an enemy type is added. The check has to stay first, because what follows it changes the
    // registry.
    if (!registry.AddLibrary(RegisterEnemiesContent)) {
        return;
    }
    // Combat goes in before the first enemy type because the enemy code rests on it: BaseEnemyAI
    // refers to combat's NewCarClass, for instance, and FixedPathMovement moves combat's
    // VehicleBehaviour. Both libraries fill the same registry.
    RegisterCombatContent(registry);

    // The enemy base and the pools that make its copies.
    registry.Add<BaseEnemyClass>();
    registry.Add<MovingEnemyClass>();
    registry.Add<EnemyPooler>();

    // The driving AI and the path follower.
    registry.Add<AIType>();
    // Like AIType this is an enum, not a component. The NamesOf beside its declaration pairs each
    // value with a text, such as 4 with "Pickup", so a new value needs its pair there, while this
    // line stays as it is.
    registry.Add<TargetTypes>();
    // Registered along with the classes derived from it. It declares no Describe of its own: its
    // target, ranges and vicinity flags are worked out at run time.
    registry.Add<BaseEnemyAI>();
    registry.Add<MovementAI>();
    registry.Add<NormalMovement>();
    // MovementAI refers to one of these through its described field navigatingStuff and takes its
    // steering direction from the agent found there.
    registry.Add<NavigatorChild>();
    // The path, its end rule, the spacing and the chain are described fields; the travelled
    // distances are not, as SetOnPath works them out.
    registry.Add<FixedPathMovement>();

    // The regular enemies of the waves and their assets.
    registry.Add<ChargingEnemyScriptable>();
    registry.Add<ChargingEnemyClass>();
    registry.Add<ShootingEnemyScriptable>();
    registry.Add<NewShootingEnemy>();
    registry.Add<BikeEnemyScriptable>();
    registry.Add<NewBikeEnemy>();
    registry.Add<RocketEnemyClass>();
    registry.Add<SpawningEnemyScriptable>();
    registry.Add<SpawningEnemyClass>();
    // The mini-boss variants of the spawning and the mine enemies stand with their own groups, not
    // with the bosses at the end.
    registry.Add<SpawningEnemyMiniBoss>();
    registry.Add<ExtraSpawningComponent>();
    registry.Add<HealingEnemyScriptable>();
    registry.Add<HealingEnemyScript>();
    registry.Add<HealingEnemyVFXScript>();
    registry.Add<ForkliftThrowingEnemyScriptable>();
    registry.Add<BoxThrowingEnemy>();

    // The versus opponents' driver and the tasks of their behaviour trees.
    registry.Add<PlayerAIScript>();
    // From here to IgnoreNode the types go through AddTreeType, which takes the registry as an
    // argument. A new condition, picker or action for the opponents' trees belongs in this run,
    // not among the plain Add calls.
    engine::bt::AddTreeType<SharedPlayerAIScript>(registry);
    engine::bt::AddTreeType<CheckIfDead>(registry);
    engine::bt::AddTreeType<CheckIfHit>(registry);
    engine::bt::AddTreeType<CheckIfLowOnHealth>(registry);
    engine::bt::AddTreeType<CheckIfOwnerHasTarget>(registry);
    engine::bt::AddTreeType<CheckIfSpecialIsReady>(registry);
    engine::bt::AddTreeType<CheckIfStillEscaping>(registry);
    engine::bt::AddTreeType<CheckIfTargetIsDead>(registry);
    engine::bt::AddTreeType<CheckIfTargetIsFarAway>(registry);
    engine::bt::AddTreeType<CheckPickupSpawnerAmount>(registry);
    engine::bt::AddTreeType<CheckPowerupCount>(registry);
    engine::bt::AddTreeType<CheckSurroundingAverageHealth>(registry);
    engine::bt::AddTreeType<CheckSurroundingEnemyAmount>(registry);
    engine::bt::AddTreeType<CheckTargetAvailability>(registry);
    engine::bt::AddTreeType<AssignEnemy>(registry);
    engine::bt::AddTreeType<AssignPickup>(registry);
    engine::bt::AddTreeType<GetLonePlayer>(registry);
    engine::bt::AddTreeType<GetLowHealthPlayer>(registry);
    engine::bt::AddTreeType<GetPlayerWithMostPowerups>(registry);
    engine::bt::AddTreeType<GetStrongestEnemy>(registry);
    engine::bt::AddTreeType<FollowTarget>(registry);
    engine::bt::AddTreeType<EscapeFromTarget>(registry);
    engine::bt::AddTreeType<MoveToTarget>(registry);
    engine::bt::AddTreeType<UseSpecialAttack>(registry);
    engine::bt::AddTreeType<ReturnRunning>(registry);
    engine::bt::AddTreeType<ReturnSuccess>(registry);
    engine::bt::AddTreeType<ReturnFailure>(registry);
    engine::bt::AddTreeType<ToggleEscape>(registry);
    engine::bt::AddTreeType<IgnoreNode>(registry);
    // Back to the plain Add: this one is registered as an ordinary type, like PlayerAIScript above
    // the run of tree types.
    registry.Add<OpponentBehaviours>();

    // Steering helpers of the scenes.
    registry.Add<RotateSeeker>();
    registry.Add<RotateTowards>();
    registry.Add<VCamTargetAssigner>();
    registry.Add<MoveRecorder>();
    registry.Add<MoveRecorderFollower>();
    registry.Add<FollowerScript>();

    // Mines, their kinds and their pools, and the tar pools that the fire and tar mines leave.
    registry.Add<MineType>();
    registry.Add<BaseMineScript>();
    registry.Add<FireMineScript>();
    registry.Add<TarMineScript>();
    registry.Add<ParalysisMineScript>();
    registry.Add<HealMineScript>();
    registry.Add<MinePooler>();
    registry.Add<RandomMinePoolerScript>();
    registry.Add<CountDownExplosionPooler>();
    registry.Add<TarAttackScript>();
    registry.Add<ActualTarScript>();
    registry.Add<TarObjectsPooler>();

    // The enemies that lay mines, with their assets.
    registry.Add<MineEnemyScriptable>();
    registry.Add<MineMiniBossEnemyScriptable>();
    registry.Add<MineEnemy>();
    registry.Add<MineEnemyMiniBoss>();
    registry.Add<SpiderMineEnemy>();

    // Hazards enemies throw and drop, and their pools.
    registry.Add<ThrowableBox>();
    registry.Add<ThrowableBarrelScript>();
    registry.Add<ThrowableFireBarrelScript>();
    registry.Add<ThrowableBoxPooler>();
    registry.Add<ThrowableBarrelPoolerScript>();
    registry.Add<ThrowableFireBarrelPoolerScript>();
    registry.Add<FallingBoxScript>();
    registry.Add<FallingBoxPoolerScript>();
    registry.Add<ThrowPlayer>();
    registry.Add<TeleportScript>();

    // What an enemy or a car carries for an extra attack.
    registry.Add<EnemyFlameThrowerComponent>();
    registry.Add<FlameThrowerGun>();
    registry.Add<FlameThrowerColliderScript>();
    registry.Add<ParalyzingPulseScript>();
    registry.Add<FireTrailComponent>();
    registry.Add<FireTrailScript>();
    registry.Add<FireTrailPooler>();

    // The bosses and their assets.
    registry.Add<TrainBossEnemyScriptable>();
    registry.Add<TrainHeadScript>();
    registry.Add<TrainTrailerEnemy>();
    registry.Add<GunTrainBossScriptable>();
    registry.Add<GunTrainEnemy>();
    registry.Add<BarrelTrainBossScriptable>();
    registry.Add<BarrelTrainEnemy>();
    registry.Add<RocketLauncherTrainBossEnemyScriptable>();
    registry.Add<RocketLauncherTrainEnemy>();
    registry.Add<HeliBossEnemyScriptable>();
    registry.Add<HelicopterBossEnemy>();
    registry.Add<RocketBossScriptable>();
    registry.Add<RocketLauncherBossEnemy>();
    registry.Add<ForkLiftMiniBossEnemyScriptable>();
    registry.Add<ForkLiftMiniBossScript>();
    // The asset is spelled with a capital L and the component after it with a small one. C++ names
    // are case-sensitive, so a search or a rename has to cover both spellings.
    registry.Add<ForkLiftSlammingEnemyScriptable>();
    registry.Add<ForkliftSlamEnemy>();
    registry.Add<MatryushkaBossEnemyScriptable>();
    registry.Add<MatryushkaBossEnemyScript>();
}
