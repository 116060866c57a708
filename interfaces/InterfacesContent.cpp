/*
 * Fills a type registry with the classes, enums and data assets that lower code and content share
 * with the subsystems above them. The call first claims its place in the registry and stops there
 * if the claim is refused, then brings in the engine libraries, then adds the types in three
 * groups: the in-run interface, the match, and the shared data. A type with fields lists them in
 * its own static Describe, so this code decides which types are known while each type decides what
 * can be loaded into it. A check that belongs to no single type's description goes in last.
 */
#include "interfaces/InterfacesContent.h"

#include "engine/ai/AiContent.h"
#include "engine/anim/AnimContent.h"
#include "engine/audio/AudioContent.h"
#include "engine/content/TypeRegistry.h"
#include "engine/nav/NavContent.h"
#include "engine/ui/UiContent.h"
#include "interfaces/combat/VehicleBehaviourSettings.h"
#include "interfaces/enemies/EnemyTypes.h"
#include "interfaces/enemies/IEnemyPooler.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"
#include "interfaces/hud/IAVCNewInput.h"
#include "interfaces/hud/IDamageTextPooler.h"
#include "interfaces/hud/IDamageTextScript.h"
#include "interfaces/hud/IEnemyMarkerPooler.h"
#include "interfaces/hud/IEnemyMarkerScript.h"
#include "interfaces/hud/IHealthBarScript.h"
#include "interfaces/hud/IInGameControlsUIScript.h"
#include "interfaces/hud/IInGameWaveMenuUIScript.h"
#include "interfaces/hud/IInRunScreens.h"
#include "interfaces/hud/IPauseMenuUIScript.h"
#include "interfaces/hud/IPvPUIManager.h"
#include "interfaces/hud/ISmallPowerupIconScript.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/hud/PVPIntroAnimatorController.h"
#include "interfaces/menus/ISplashScreen.h"
#include "interfaces/menus/IUI_LoadScreen.h"
#include "interfaces/modes/EnemyDataScriptable.h"
#include "interfaces/modes/IDropStats.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IGameModeManager.h"
#include "interfaces/modes/IGoldStack.h"
#include "interfaces/modes/IHealthDrop.h"
#include "interfaces/modes/IInGameItem.h"
#include "interfaces/modes/IMapScript.h"
#include "interfaces/modes/IPVPGameModeManager.h"
#include "interfaces/modes/IPVPPickup.h"
#include "interfaces/modes/IPVPPowerupRoullette.h"
#include "interfaces/modes/IPowerUpManager.h"
#include "interfaces/modes/ISpawnManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/modes/LootTableScriptable.h"
#include "interfaces/modes/PowerUp.h"
#include "interfaces/modes/StageScriptable.h"
#include "interfaces/profile/CarStatsScriptable.h"
#include "interfaces/profile/IGameStatics.h"
#include "interfaces/profile/ILevelingSystem.h"
#include "interfaces/profile/IStoreItem.h"
#include "interfaces/profile/Item.h"
#include "interfaces/profile/RarityColorsScriptable.h"

void RegisterInterfacesContent(engine::TypeRegistry& registry) {
    // The function passes itself as the key of its library. When AddLibrary answers false the call
    // ends before touching the registry, so a library that several others depend on does not add
    // its types twice.
    if (!registry.AddLibrary(RegisterInterfacesContent)) {
        return;
    }
    // The fields described by the types below refer to engine types such as Image, Text and
    // Animator, so the engine's libraries are brought in ahead of them.
    engine::RegisterUiContent(registry);
    engine::RegisterAudioContent(registry);
    engine::RegisterAnimContent(registry);
    engine::RegisterNavContent(registry);
    engine::RegisterAiContent(registry);

    // The in-run interface's seams: abstract types that templates can refer to and that the interface's
    // classes take their fields from.
    registry.Add<IDamageTextScript>();
    // Its methods are pure virtual, so no object of this class itself can exist; a component in a
    // scene has to be of a class derived from it.
    registry.Add<IDamageTextPooler>();
    // Unlike the pooler beside it, this seam describes a field of its own, SkullImage, which is
    // filled from content.
    registry.Add<IEnemyMarkerScript>();
    registry.Add<IEnemyMarkerPooler>();
    registry.Add<IHealthBarScript>();
    registry.Add<IInGameControlsUIScript>();
    registry.Add<IInGameWaveMenuUIScript>();
    registry.Add<IPauseMenuUIScript>();
    registry.Add<ISmallPowerupIconScript>();
    registry.Add<IInGameGarageUIScript>();
    registry.Add<IAVCNewInput>();
    registry.Add<IUIManager>();
    registry.Add<IPvPUIManager>();
    registry.Add<PVPIntroAnimatorController>();

    // The match's seams: content refers to these, the subsystems above fill them.
    registry.Add<GameModeType>();
    registry.Add<IMapScript>();
    registry.Add<IGameManager>();
    registry.Add<ISpawnManager>();
    registry.Add<IDropStats>();
    // EnemyID has no field description: it is set by code before Initialize, not loaded.
    registry.Add<IEnemyPooler>();
    registry.Add<IGoldStack>();
    registry.Add<IHealthDrop>();
    registry.Add<IInGameItem>();
    registry.Add<IPVPPickup>();
    registry.Add<IPVPPowerupRoullette>();
    registry.Add<IGameModeManager>();
    registry.Add<IPVPGameModeManager>();
    registry.Add<IPowerUpManager>();
    registry.Add<IWaveManager>();
    registry.Add<Controls>();
    registry.Add<IGameStatics>();
    registry.Add<ILevelingSystem>();
    registry.Add<IUI_LoadScreen>();
    registry.Add<ISplashScreen>();

    // The data of the subsystems above that lower code reads; they build the rest of it on these.
    registry.Add<EnemyCategory>();
    registry.Add<EnemyType>();
    registry.Add<PlayerSide>();
    // Its fields use Rarity and VehicleBehaviourSettings, which are added further down, so the
    // order within this group does not follow which type names which.
    registry.Add<NormalEnemyScriptable>();
    registry.Add<EnemyDataScriptable>();
    registry.Add<ItemType>();
    registry.Add<Rarity>();
    registry.Add<Item>();
    registry.Add<InGameGarageCategory>();
    registry.Add<IStoreItem>();
    registry.Add<EquipmentItem>();
    registry.Add<RarityColorsScriptable>();
    registry.Add<LootTableScriptable>();
    registry.Add<MultipleLootTablesScriptable>();
    registry.Add<PowerUpTypes>();
    registry.Add<PowerUp>();
    registry.Add<Tarvo::VehicleController::VehicleBehaviourSettings>();
    registry.Add<CarStatsScriptable>();
    // Formations hold references to enemy kinds, and an enemy kind can in turn bring formations,
    // which is why NormalEnemyScriptable checks for loops.
    registry.Add<EnemyFormations>();
    registry.Add<RoundFormations>();
    registry.Add<StageScriptable>();
    // Given to the registry itself, whereas a check such as NormalEnemyScriptable's
    // FormationCycles is attached through its own type's description.
    registry.AddPackCheck(&StageScriptable::CheckUnlockTargets);
}
