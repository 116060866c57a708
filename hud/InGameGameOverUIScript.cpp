#include "hud/InGameGameOverUIScript.h"

#include "engine/content/TypeRegistry.h"
#include "hud/UIManager.h"

void InGameGameOverUIScript::ShowGameOver(bool /*winOrLose*/) {
    if (UIManager* root = UIManager::OfMatch()) {
        root->ShowingAScreen = true;
        root->TurnOffAllScreens();
    }
}

void InGameGameOverUIScript::Describe(engine::TypeBuilder<InGameGameOverUIScript>& type) {
    type.Field("gameOverCanvas", &InGameGameOverUIScript::gameOverCanvas, engine::Required);
}
