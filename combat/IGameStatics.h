#pragma once
// The game statics as combat code reaches them. GameStatics belongs to the profile, which stands
// above combat, so it derives from this and keeps the one chain of single-instance bases;
// combat reads IGameStatics::Instance().

#include "common/Singleton.h"
#include "engine/audio/AudioSource.h"

class IGameStatics : public Brackwyn::Common::InstancerPersistant<IGameStatics> {
public:
    // Pure, so that content can name the type but not make one.
    ~IGameStatics() override = 0;

    // How every car's, laser's and pooled sound object's 3D source fades with distance.
    engine::RolloffMode AudioRollOfMode = engine::RolloffMode::Logarithmic;
    float AudioRollOfMinDistance = 1.0f;    // metres of full volume
    float AudioRollOfMaxDistance = 500.0f;  // metres where the fade ends

protected:
    IGameStatics() = default;
};

inline IGameStatics::~IGameStatics() = default;
