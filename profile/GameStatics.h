#pragma once
// The process-wide holder of what every scene needs, kept across scene loads from the splash scene
// on. For now it carries the 3D sound settings of IGameStatics, which combat reads.

#include "common/Singleton.h"
#include "engine/content/Describe.h"
#include "interfaces/profile/IGameStatics.h"

class GameStatics : public Brackwyn::Common::InstancerPersistant<GameStatics, IGameStatics> {
public:
    static void Describe(engine::TypeBuilder<GameStatics>& type);

    // The live instance, or null before the splash scene has made it.
    static GameStatics* Instance();
};
