#pragma once
// The game's four mixer groups, each volume exposed under the group's own name.

#include "engine/audio/AudioMixer.h"

namespace engine::testing {

class GameMixer {
public:
    GameMixer() {
        master = mixer.AddGroup("Master", nullptr, "Master");
        sfx = mixer.AddGroup("SFX", master, "SFX");
        inGame = mixer.AddGroup("InGame", master, "InGame");
        music = mixer.AddGroup("Music", master, "Music");
    }
    AudioMixer mixer;
    AudioMixerGroup* master;
    AudioMixerGroup* sfx;
    AudioMixerGroup* inGame;
    AudioMixerGroup* music;
};

}  // namespace engine::testing
