#include "profile/ProfileContent.h"

#include "engine/content/TypeRegistry.h"
#include "profile/Equations.h"
#include "profile/GameStatics.h"

void RegisterProfileContent(engine::TypeRegistry& registry) {
    registry.RegisterComponent<GameStatics>().Base<IGameStatics>();
    registry.RegisterComponent<Equations>();
}
