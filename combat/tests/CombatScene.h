#pragma once
// A headless match scene for the scene services: the content pack's effects, sounds, ragdoll, camera
// rig and pooling manager, a fresh device store of the test's own, and stand-ins for the match
// manager and the game statics, which belong to subsystems above combat.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/CombatContent.h"
#include "combat/scene/PoolingManager.h"
#include "engine/audio/NullAudioDevice.h"
#include "interfaces/profile/IGameStatics.h"
#include "platform/prefs/Preferences.h"
#include "testkit/GameScene.h"
#include "testkit/StandInMatch.h"
#include "testkit/TemporaryPreferences.h"

namespace combat::testing {

using engine::SceneObject;
using engine::Vec3;

class TestStatics : public IGameStatics {};

class CombatSceneTest : public testkit::GameSceneTest {
protected:
    static constexpr double kFrameSeconds = 1.0 / 30.0;

    CombatSceneTest()
        : GameSceneTest(RegisterCombatContent,
                        {"assets/Audio", "assets/Camera", "templates/Audio", "templates/Cameras",
                         "templates/Effects", "templates/Match", "templates/Ragdolls"},
                        kFrameSeconds) {}

    // The engine goes before the store its sound manager writes to.
    ~CombatSceneTest() override { engine_.reset(); }

    // The pack's pooling manager, held by a stand-in match manager; Initialize not yet called.
    PoolingManager& Pools() {
        SceneObject& pools = Instantiate("Match/PoolingManager");
        SceneObject::Create("GameManager").AddComponent<testkit::StandInMatch>().PoolingManager =
            pools.GetComponent<PoolingManager>();
        return *pools.GetComponent<PoolingManager>();
    }

    // Frames until `done` holds, counting the one that made it hold; -1 when `limit` ran out.
    template <class Done>
    int FramesUntil(Done done, int limit = 300) {
        int frames = 0;
        return RunUntil(
                   [&] {
                       ++frames;
                       return done();
                   },
                   limit)
                   ? frames
                   : -1;
    }

    engine::NullAudioDevice& Device() { return engine::NullAudioDevice::Get(); }

    testkit::TemporaryPreferences preferences_{"combat"};
};

}  // namespace combat::testing
