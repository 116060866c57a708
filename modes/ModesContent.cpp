/*
 * Enters the types of the game modes library into the type registry, so that content can name
 * them. One function does it all: it claims the library's place in the registry, has the enemies
 * library below it registered, and then adds its own types one after another. A new component or
 * asset type of this library needs a line here as well as its Describe.
 */
#include "modes/ModesContent.h"

#include "enemies/EnemiesContent.h"
#include "engine/content/TypeRegistry.h"
#include "modes/Drops.h"
#include "modes/GameManager.h"
#include "modes/GameModeManager.h"
#include "modes/MapScript.h"
#include "modes/PVEGameManager.h"
#include "modes/PVPGameManager.h"
#include "modes/PVPGameModeManager.h"
#include "modes/SpawnManager.h"
#include "modes/WaveManager.h"
#include "modes/drops/DropStats.h"
#include "modes/drops/GoldStack.h"
#include "modes/drops/HealthDrop.h"
#include "modes/drops/InGameItem.h"
#include "modes/maps/BridgeOpeningScript.h"
#include "modes/maps/Destructables.h"
#include "modes/maps/MapGenerator.h"
#include "modes/pickups/PVPPickup.h"
#include "modes/pickups/PVPPowerupRoullette.h"
#include "modes/pickups/PickupSpawner.h"
#include "modes/powerups/PowerUpManager.h"
#include "modes/powerups/PowerupLootTableScriptable.h"
#include "modes/powerups/StatPowerUps.h"
#include "modes/powerups/TemporaryDamageBoostScript.h"
#include "modes/powerups/WeaponPowerUps.h"
#include "modes/stages/VFXDataScriptable.h"
#include "modes/tutorial/GameManagerTutorial.h"
#include "modes/tutorial/SpawnManagerTutorial.h"
#include "modes/tutorial/WaveManagerTutorial.h"
#include "modes/versus/PVPPlayerScriptable.h"
#include "modes/versus/PVPStage.h"
#include "modes/versus/PvPPlayerInfo.h"

void RegisterModesContent(engine::TypeRegistry& registry) {
    // The function passes itself as the library's key. When AddLibrary answers false the whole
    // body is skipped, the library below included, so several callers can ask for this library
    // without adding its types twice.
    if (!registry.AddLibrary(RegisterModesContent)) {
        return;
    }
    // This comes after the claim above and before the types below, so the lower library's types
    // are already entered when the modes' own are added.
    RegisterEnemiesContent(registry);

    registry.Add<GameManager>();
    // The GameModeRules template behind this type has no entry of its own: it has no Describe, and
    // GameModeManager names IGameModeManager directly as its base.
    registry.Add<GameModeManager>();
    // This type and PVPGameManager both describe GameManager as their base, so keep them after its
    // line.
    registry.Add<PVEGameManager>();
    registry.Add<PVPGameManager>();
    registry.Add<Drops>();
    registry.Add<DropStats>();
    registry.Add<LevelDrops>();
    registry.Add<GoldStack>();
    registry.Add<HealthDrop>();
    registry.Add<InGameItem>();
    registry.Add<PickupSpawnerType>();
    registry.Add<PickupSpawner>();
    // Its two described fields are lists of PickupSpawner, which is entered just before it.
    registry.Add<MapScript>();
    registry.Add<PVPPickup>();
    registry.Add<HealthPickup>();
    registry.Add<PowerupPickup>();
    registry.Add<PVPPowerupRoullette>();
    registry.Add<Destructables>();
    registry.Add<BridgeOpeningScript>();
    registry.Add<MapGenerator>();
    registry.Add<SpawnManager>();
    registry.Add<WaveManager>();
    registry.Add<PVPGameModeManager>();
    registry.Add<PvPPlayerInfo>();
    registry.Add<PVPStage>();
    registry.Add<PVPPlayerScriptable>();
    registry.Add<VFXDataScriptable>();
    registry.Add<PowerupLootTableScriptable>();
    registry.Add<PowerUpManager>();
    registry.Add<IncreaseDamagePowerupScriptable>();
    registry.Add<IncreaseHealthPowerupScriptable>();
    registry.Add<IncreaseAttackSpeedPowerupScriptable>();
    registry.Add<IncreaseBulletsPowerUpScriptable>();
    registry.Add<RecoverHealthScriptables>();
    registry.Add<DamageBoostPowerUpScriptable>();
    registry.Add<SpecialAttackFillerPowerScriptable>();
    registry.Add<PiercePowerupScriptable>();
    registry.Add<BouncePowerupScriptable>();
    registry.Add<BoomerangPowerupScriptable>();
    registry.Add<BombPowerupScriptable>();
    registry.Add<LightningDamagePowerScriptable>();
    registry.Add<IgnitePowerUpScriptable>();
    registry.Add<FireTrailPowerupScriptable>();
    registry.Add<TemporaryDamageBoostScript>();
    registry.Add<GameManagerTutorial>();
    registry.Add<WaveManagerTutorial>();
    registry.Add<SpawnManagerTutorial>();
}
