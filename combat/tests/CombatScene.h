#pragma once
// A headless match scene for the scene services: the content pack's effects, sounds, ragdoll, camera
// rig and pooling manager, a fresh device store of the test's own, and stand-ins for the match
// manager and the game statics, which belong to subsystems above combat.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/CombatContent.h"
#include "combat/scene/PoolingManager.h"
#include "engine/anim/AnimContent.h"
#include "engine/audio/AudioContent.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/camera/CameraContent.h"
#include "engine/content/Content.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/tests/content/PackLoading.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/profile/IGameStatics.h"
#include "platform/prefs/Preferences.h"

namespace combat::testing {

using engine::SceneObject;
using engine::Vec3;

// The match manager as combat sees it: it only has to hold the pooling manager.
class TestMatch : public IGameManager {
public:
    void WakeStep() override { TakeInstanceSlot(); }
};

class TestStatics : public IGameStatics {};

class CombatSceneTest : public ::testing::Test {
protected:
    static constexpr double kFrameSeconds = 1.0 / 30.0;

    CombatSceneTest() {
        engine::RegisterAnimContent(registry_);
        engine::RegisterPhysicsContent(registry_);
        engine::RegisterAudioContent(registry_);
        engine::RegisterCameraContent(registry_);
        RegisterCombatContent(registry_);
        content_ = engine::testing::LoadPack(
            "content", registry_,
            {"assets/Audio", "assets/Camera", "templates/Audio", "templates/Cameras", "templates/Effects",
             "templates/Match", "templates/Ragdolls"});
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(kFrameSeconds));
        if (content_ != nullptr) {
            content_->Settings().ApplyTo(*engine_);
        }
        preferences_ = std::filesystem::path(::testing::TempDir()) /
                       ("combat-prefs-" + std::to_string(::getpid()) + ".sqlite");
        std::filesystem::remove(preferences_);
        platform::Preferences::SetDevice(std::make_unique<platform::Preferences>(preferences_));
    }

    ~CombatSceneTest() override {
        engine_.reset();
        platform::Preferences::SetDevice(nullptr);
        std::filesystem::remove(preferences_);
    }

    void SetUp() override { ASSERT_NE(content_, nullptr); }

    const engine::Template& Template(const std::string& id) const {
        const engine::Template* found = content_->FindTemplate(id);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }

    SceneObject& Instantiate(const std::string& id) { return *engine::Instantiate(Template(id)); }

    // The pack's pooling manager, held by a stand-in match manager; Initialize not yet called.
    PoolingManager& Pools() {
        SceneObject& pools = Instantiate("Match/PoolingManager");
        SceneObject::Create("GameManager").AddComponent<TestMatch>().PoolingManager =
            pools.GetComponent<PoolingManager>();
        return *pools.GetComponent<PoolingManager>();
    }

    // Frames until `done` holds, counting the one that made it hold; -1 when `limit` ran out.
    template <class Done>
    int FramesUntil(Done done, int limit = 300) {
        for (int frames = 1; frames <= limit; ++frames) {
            engine_->Tick();
            if (done()) {
                return frames;
            }
        }
        return -1;
    }

    engine::NullAudioDevice& Device() { return engine::NullAudioDevice::Get(); }

    engine::TypeRegistry registry_;
    std::unique_ptr<engine::Content> content_;
    std::unique_ptr<engine::Engine> engine_;  // goes before the content its objects hold
    std::filesystem::path preferences_;
};

}  // namespace combat::testing
