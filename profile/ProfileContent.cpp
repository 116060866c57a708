/*
 * Registers the profile types with the content registry, online content first. The function passes
 * itself to AddLibrary as the library's identity, and a false answer ends the call before
 * anything, the online content included, is added.
 */
#include "profile/ProfileContent.h"

#include "engine/content/TypeRegistry.h"
#include "online/OnlineContent.h"
#include "profile/CarsData.h"
#include "profile/Equations.h"
#include "profile/GameStatics.h"
#include "profile/LevelingSystem.h"
#include "profile/TextAsset.h"
#include "profile/inventory/Inventory.h"
#include "profile/service/VXHProfile.h"

void RegisterProfileContent(engine::TypeRegistry& registry) {
    if (!registry.AddLibrary(RegisterProfileContent)) {
        return;
    }
    RegisterOnlineContent(registry);

    registry.Add<TextAsset>();
    registry.Add<CarsData>();
    registry.Add<Inventory>();
    registry.Add<GameStatics>();
    registry.Add<LevelingSystem>();
    registry.Add<Equations>();
    registry.Add<VXH::VXHProfile>();
}
