#pragma once
// The process-wide holder of what every scene needs, kept across scene loads from the splash scene
// on: the 3D sound settings and the item catalogue of IGameStatics, which combat reads, and the
// versions the cloud functions are told.

#include <string_view>

#include "common/Singleton.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "interfaces/profile/IGameStatics.h"
#include "modes/Drops.h"

class GameStatics : public Brackwyn::Common::InstancerPersistant<GameStatics, IGameStatics> {
public:
    static void Describe(engine::TypeBuilder<GameStatics>& type);

    // The settings version of every cloud-function request and every transaction.
    static constexpr std::string_view GameSettingsVersion = "v5";

    engine::AssetRef<Drops> DropsScriptable;  // the item catalogue

    // The live instance, or null before the splash scene has made it.
    static GameStatics* Instance();

    const Item* GetItem(std::string_view id) const override;
};
