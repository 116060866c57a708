#pragma once
// The game's four mixer groups, each volume exposed under the group's own name.

#include "engine/audio/AudioMixer.h"

namespace engine::testing {

class GameMixer {
public:
    GameMixer() { mixer.groups = {&master, &sfx, &inGame, &music}; }
    GameMixer(const GameMixer&) = delete;
    GameMixer& operator=(const GameMixer&) = delete;

    AudioMixerGroup master{"Master", nullptr, "Master"};
    AudioMixerGroup sfx{"SFX", &master, "SFX"};
    AudioMixerGroup inGame{"InGame", &master, "InGame"};
    AudioMixerGroup music{"Music", &master, "Music"};
    AudioMixer mixer;
};

}  // namespace engine::testing
