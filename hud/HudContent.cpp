/*
 * Adds the interface's component types to the type registry, after the game modes' library they
 * stand on, and finishes by handing over a check of the flow timelines. The list is written out by
 * hand: a new component needs its header included above and its own Add line below before the
 * registry hears of it from here.
 */
#include "hud/HudContent.h"

#include "engine/content/TypeRegistry.h"
#include "hud/AVCNewInput.h"
#include "hud/ButtonHelper.h"
#include "hud/DamageTextPooler.h"
#include "hud/DamageTextScript.h"
#include "hud/EnemyMarkerPooler.h"
#include "hud/EnemyMarkerScript.h"
#include "hud/FlowTimelines.h"
#include "hud/FollowUIScript.h"
#include "hud/GameOverRewardItemScript.h"
#include "hud/GameOverTestAnimations.h"
#include "hud/HealthBarScript.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/InGameExtraLifeScreen.h"
#include "hud/InGameGameOverUIScript.h"
#include "hud/InGameGarageUIScript.h"
#include "hud/InGameReviveMenuUIScript.h"
#include "hud/InGameWaveMenuUIScript.h"
#include "hud/LocalisedText.h"
#include "hud/LookAtCamera.h"
#include "hud/PVEGameOverScript.h"
#include "hud/PVEPauseMenuScript.h"
#include "hud/PVEUIManager.h"
#include "hud/PauseMenuUIScript.h"
#include "hud/PowerUpScreenUI.h"
#include "hud/PowerUpUIObject.h"
#include "hud/SmallPowerupIconScript.h"
#include "hud/UIManager.h"
#include "hud/UnlockFPSTest.h"
#include "hud/WaveBarScript.h"
#include "hud/WaveUIAnimationScript.h"
#include "hud/tutorial/InGameTutorial.h"
#include "hud/tutorial/PVEUITutorialManager.h"
#include "hud/tutorial/TutorialReviveMenuUIScript.h"
#include "hud/versus/PVPGameOverUIScript.h"
#include "hud/versus/PVPPauseMenuScript.h"
#include "hud/versus/PvPPlayerCard.h"
#include "hud/versus/PvPUIManager.h"
#include "modes/ModesContent.h"

void RegisterHudContent(engine::TypeRegistry& registry) {
    // The function passes itself to AddLibrary to identify this library. When that returns false,
    // the call ends before the lower library or any type is added.
    if (!registry.AddLibrary(RegisterHudContent)) {
        return;
    }
    // Runs ahead of the types below. HealthBarScript and InGameControlsUIScript, for example, name
    // interface bases in their Describe that this list does not add.
    RegisterModesContent(registry);

    registry.Add<HealthBarScript>();
    registry.Add<DamageTextScript>();
    registry.Add<DamageTextPooler>();
    registry.Add<EnemyMarkerScript>();
    registry.Add<EnemyMarkerPooler>();
    registry.Add<LookAtCamera>();
    registry.Add<FollowUIScript>();
    registry.Add<UnlockFPSTest>();

    registry.Add<ButtonHelper>();
    registry.Add<LocalisedText>();
    registry.Add<InGameControlsUIScript>();
    registry.Add<PauseMenuUIScript>();
    registry.Add<PVEPauseMenuScript>();
    registry.Add<PVPPauseMenuScript>();
    registry.Add<InGameGameOverUIScript>();
    registry.Add<GameOverRewardItemScript>();
    registry.Add<PVEGameOverScript>();
    registry.Add<GameOverTestAnimations>();
    registry.Add<WaveBarScript>();
    registry.Add<InGameWaveMenuUIScript>();
    registry.Add<WaveUIAnimationScript>();
    registry.Add<PowerUpUIObject>();
    registry.Add<PowerUpScreenUI>();
    registry.Add<InGameGarageUIScript>();
    registry.Add<InGameReviveMenuUIScript>();
    registry.Add<TutorialReviveMenuUIScript>();
    registry.Add<InGameExtraLifeScreen>();
    registry.Add<UIManager>();
    // Comes after UIManager, whose pointer InGameExtraLifeScreen casts to this type to reach the
    // wave display.
    registry.Add<PVEUIManager>();
    registry.Add<InGameTutorial>();
    registry.Add<PVEUITutorialManager>();
    registry.Add<PvPPlayerCard>();
    // ScoreScreen and RespawnScreen have no header of their own name above; another of the
    // included headers declares them.
    registry.Add<ScoreScreen>();
    registry.Add<RespawnScreen>();
    registry.Add<PvPUIManager>();
    registry.Add<PVPGameOverUIScript>();
    registry.Add<SmallPowerupIconScript>();
    registry.Add<AVCNewInput>();
    // Takes a function and not a component type, so it stands apart from the Add lines.
    registry.AddPackCheck(&CheckFlowTimelines);
}
