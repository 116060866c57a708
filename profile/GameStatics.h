#pragma once
// The process-wide holder of what every scene needs, kept across scene loads from the splash scene
// on. For now it carries the 3D sound settings of IGameStatics, which combat reads.

#include "combat/IGameStatics.h"

class GameStatics : public IGameStatics {
public:
    // The live instance, or null before the splash scene has made it.
    static GameStatics* Instance();
};
