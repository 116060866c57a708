#include "enemies/EnemiesContent.h"

#include "combat/CombatContent.h"
#include "enemies/ai/BaseEnemyAI.h"
#include "enemies/ai/FixedPathMovement.h"
#include "enemies/ai/MovementAI.h"
#include "enemies/ai/NavigatorChild.h"
#include "enemies/ai/NormalMovement.h"
#include "enemies/attachments/TarAttackScript.h"
#include "enemies/base/BaseEnemyClass.h"
#include "enemies/base/MovingEnemyClass.h"
#include "enemies/charging/ChargingEnemyClass.h"
#include "enemies/healing/HealingEnemyScript.h"
#include "enemies/mines/BaseMineScript.h"
#include "enemies/mines/MineEnemy.h"
#include "enemies/mines/MineKinds.h"
#include "enemies/mines/MinePooler.h"
#include "enemies/mines/SpiderMineEnemy.h"
#include "enemies/pools/EnemyPooler.h"
#include "enemies/rocket/RocketEnemyClass.h"
#include "enemies/scene/RotateSeeker.h"
#include "enemies/shooting/NewBikeEnemy.h"
#include "enemies/shooting/NewShootingEnemy.h"
#include "enemies/spawning/ExtraSpawningComponent.h"
#include "enemies/spawning/SpawningEnemyClass.h"
#include "enemies/throwables/FallingBoxScript.h"
#include "enemies/throwables/ThrowPlayer.h"
#include "enemies/throwables/ThrowableBox.h"
#include "enemies/throwing/BoxThrowingEnemy.h"
#include "engine/content/TypeRegistry.h"

void RegisterEnemiesContent(engine::TypeRegistry& registry) {
    if (!registry.AddLibrary(RegisterEnemiesContent)) {
        return;
    }
    RegisterCombatContent(registry);

    // The enemy base and the pools that make its copies.
    registry.Add<BaseEnemyClass>();
    registry.Add<MovingEnemyClass>();
    registry.Add<EnemyPooler>();

    // The driving AI and the path follower.
    registry.Add<AIType>();
    registry.Add<TargetTypes>();
    registry.Add<BaseEnemyAI>();
    registry.Add<MovementAI>();
    registry.Add<NormalMovement>();
    registry.Add<NavigatorChild>();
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
    registry.Add<SpawningEnemyMiniBoss>();
    registry.Add<ExtraSpawningComponent>();
    registry.Add<HealingEnemyScriptable>();
    registry.Add<HealingEnemyScript>();
    registry.Add<HealingEnemyVFXScript>();
    registry.Add<ForkliftThrowingEnemyScriptable>();
    registry.Add<BoxThrowingEnemy>();

    // Steering helpers of the scenes.
    registry.Add<RotateSeeker>();
    registry.Add<RotateTowards>();
    registry.Add<VCamTargetAssigner>();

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
}
