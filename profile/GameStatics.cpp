#include "profile/GameStatics.h"

#include "engine/content/TypeRegistry.h"

GameStatics* GameStatics::Instance() {
    return dynamic_cast<GameStatics*>(IGameStatics::Instance());
}

const Item* GameStatics::GetItem(std::string_view id) const {
    return DropsScriptable ? DropsScriptable->GetItem(id) : nullptr;
}

void GameStatics::Describe(engine::TypeBuilder<GameStatics>& type) {
    type.Base<IGameStatics>().Field("DropsScriptable", &GameStatics::DropsScriptable, engine::Required);
}
