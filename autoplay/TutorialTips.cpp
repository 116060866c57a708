#include "autoplay/TutorialTips.h"

#include "combat/cars/NewPlayerCar.h"
#include "engine/core/SceneObject.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/tutorial/InGameTutorial.h"
#include "hud/tutorial/PVEUITutorialManager.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/ISpawnManager.h"

void TutorialTips::Press() {
    const IGameManager* match = IGameManager::Instance();
    const auto* ui =
        match != nullptr ? dynamic_cast<PVEUITutorialManager*>(match->UserInterfaceManager.Get()) : nullptr;
    InGameControlsUIScript* controls = ui != nullptr ? ui->ControlsPanel() : nullptr;
    if (controls == nullptr || !ui->tutorial || !ui->tutorial->Owner().ActiveSelf() ||
        (match->SpawnManager && match->SpawnManager->spawning)) {
        return;
    }
    InGameTutorial& tips = *ui->tutorial;
    const NewPlayerCar* car = match->UserCar.Get();
    if (tips.ContinueButton && tips.ContinueButton->onClick.ListenerCount() > 0) {
        tips.ContinueButton->onClick.Invoke();
    } else if (controls->specialAttackButton && controls->specialAttackButton->onClick.ListenerCount() > 0) {
        if (car != nullptr && car->SpecialAttackReady) {
            controls->ShootSpecial();
            controls->specialAttackButton->onClick.Invoke();
        }
    } else if (controls->DrivingButton) {
        controls->DrivingButton->onPress.Raise();
    }
}
