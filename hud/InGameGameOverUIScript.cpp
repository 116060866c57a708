/*
 * Wires the end-of-match screen's return and skip buttons and unlocks the return button when
 * asked. Showing raises the interface root's flag, hides the other screens, then calls the virtual
 * initializer, where a derived screen can pass BindButtons its own way back; the base one restarts
 * the match. Skipping is the unlock step with no fade.
 */
#include "hud/InGameGameOverUIScript.h"

#include <utility>

#include "engine/anim/Tween.h"
#include "engine/content/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/ui/WidgetTweens.h"
#include "hud/UIManager.h"
#include "interfaces/modes/IGameManager.h"

namespace {

// Kills a tween already running on the graphic, so an older fade cannot overwrite the white set
// here. A null graphic is skipped, which covers a return text left unset.
void Whiten(engine::Graphic* graphic, float seconds) {
    if (graphic == nullptr) {
        return;
    }
    engine::Tweens::Kill(*graphic);
    if (seconds > 0.0f) {
        engine::WidgetTweens::Tint(*graphic, engine::colors::White, seconds);
    } else {
        graphic->color = engine::colors::White;
    }
}

}  // namespace

void InGameGameOverUIScript::ShowGameOver(bool winOrLose) {
    if (UIManager* root = UIManager::OfMatch()) {
        root->ShowingAScreen = true;
        root->TurnOffAllScreens();
    }
    InitializeGameOverScreen(winOrLose);
}

void InGameGameOverUIScript::InitializeGameOverScreen(bool /*winOrLose*/) {
    // The match is looked up at the tap, not at binding, so a tap with no match does nothing.
    BindButtons([] {
        if (IGameManager* match = IGameManager::Instance()) {
            match->Restart();
        }
    });
}

void InGameGameOverUIScript::SkipGameOverScreen() {
    ReleaseReturnButton(0.0f);
}

void InGameGameOverUIScript::BindButtons(std::function<void()> onReturn) {
    if (gameOverReturnButton) {
        // Clearing first keeps a second showing from stacking handlers and running the return
        // action twice on one tap.
        gameOverReturnButton->onClick.RemoveAllListeners();
        gameOverReturnButton->onClick.AddListener(std::move(onReturn));
    }
    if (skipGameOverScreenButton) {
        skipGameOverScreenButton->onClick.RemoveAllListeners();
        skipGameOverScreenButton->onClick.AddListener(this, &InGameGameOverUIScript::SkipGameOverScreen);
    }
}

void InGameGameOverUIScript::ReleaseReturnButton(float seconds) {
    if (gameOverReturnButton) {
        Whiten(gameOverReturnButton->Owner().GetComponent<engine::Image>(), seconds);
        gameOverReturnButton->SetIsInterActable(true);
    }
    Whiten(gameOverReturnButtonText.Get(), seconds);
    if (skipGameOverScreenButton) {
        skipGameOverScreenButton->Owner().SetActive(false);
    }
}

void InGameGameOverUIScript::Describe(engine::TypeBuilder<InGameGameOverUIScript>& type) {
    type.Field("gameOverCanvas", &InGameGameOverUIScript::gameOverCanvas, engine::Required)
        .Field("gameOverReturnButton", &InGameGameOverUIScript::gameOverReturnButton, engine::Required)
        .Field("gameOverReturnButtonText", &InGameGameOverUIScript::gameOverReturnButtonText)
        .Field("skipGameOverScreenButton", &InGameGameOverUIScript::skipGameOverScreenButton);
}
