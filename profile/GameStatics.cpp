#include "profile/GameStatics.h"

#include "engine/content/TypeRegistry.h"

GameStatics* GameStatics::Instance() {
    return dynamic_cast<GameStatics*>(IGameStatics::Instance());
}

void GameStatics::Describe(engine::TypeBuilder<GameStatics>& type) {
    type.Base<IGameStatics>();
}
