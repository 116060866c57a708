#pragma once
// The game statics as combat code reaches them. GameStatics belongs to the profile, which stands
// above combat, so it derives from this and keeps the one chain of single-instance bases;
// combat reads IGameStatics::Instance().

#include <optional>

#include "common/Singleton.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

class IGameStatics : public Brackwyn::Common::InstancerPersistant<IGameStatics> {
public:
    // Pure, so that content can name the type but not make one.
    ~IGameStatics() override = 0;

    // How every car's, laser's and pooled sound object's 3D source fades with distance.
    engine::RolloffMode AudioRollOfMode = engine::RolloffMode::Logarithmic;
    float AudioRollOfMinDistance = 1.0f;    // metres of full volume
    float AudioRollOfMaxDistance = 500.0f;  // metres where the fade ends

    // The generator of every gameplay roll, kept for the process: made on first use with a seed drawn
    // from the engine's shared source.
    static engine::RandomGenerator& GameplayRandom() {
        if (!gameplayRandom_) {
            gameplayRandom_.emplace(static_cast<std::uint32_t>(engine::Random::Range(0, kMaxSeed)));
        }
        return *gameplayRandom_;
    }
    // Starts the gameplay rolls afresh from `seed`, so that a run can be replayed.
    static void SeedGameplayRandom(std::uint32_t seed) { gameplayRandom_.emplace(seed); }

protected:
    IGameStatics() = default;

private:
    static constexpr int kMaxSeed = 2147483647;  // seeds are drawn below it

    static inline std::optional<engine::RandomGenerator> gameplayRandom_;
};

inline IGameStatics::~IGameStatics() = default;
