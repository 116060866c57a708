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
#include "enemies/mines/BaseMineScript.h"
#include "enemies/mines/MineEnemy.h"
#include "enemies/mines/MineKinds.h"
#include "enemies/mines/MinePooler.h"
#include "enemies/mines/SpiderMineEnemy.h"
#include "enemies/pools/EnemyPooler.h"
#include "enemies/scene/RotateSeeker.h"
#include "enemies/throwables/FallingBoxScript.h"
#include "enemies/throwables/ThrowPlayer.h"
#include "enemies/throwables/ThrowableBox.h"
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

    // What an enemy or a car carries for an extra attack.
    registry.Add<EnemyFlameThrowerComponent>();
    registry.Add<FlameThrowerGun>();
    registry.Add<FlameThrowerColliderScript>();
    registry.Add<ParalyzingPulseScript>();
    registry.Add<FireTrailComponent>();
    registry.Add<FireTrailScript>();
    registry.Add<FireTrailPooler>();
}
