#pragma once
// A headless arena for driving tests: the content pack's test arena (ground, a slope, walls) and its
// test car (a physics sphere, and the vehicle with its model, body and wheels beside it).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/CombatContent.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/anim/AnimContent.h"
#include "engine/audio/AudioContent.h"
#include "engine/content/Content.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UiContent.h"

namespace Tarvo::VehicleController::testing {

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

// Where the arena's slope (20 degrees, falling toward -x) puts a resting sphere's centre at x = 120.
inline const float kOnSlopeHeight = 6.0f + 1.0f / std::cos(20.0f * engine::Deg2Rad);

struct TestCar {
    SceneObject* root;
    VehicleBehaviour* vehicle;
    engine::RigidBody* sphere;
};

// Loads the pack's cars with their effects, arenas and vehicle settings; the engine takes the pack's layers.
class VehicleArenaTest : public ::testing::Test {
protected:
    VehicleArenaTest() {
        engine::RegisterAnimContent(registry_);
        engine::RegisterPhysicsContent(registry_);
        engine::RegisterAudioContent(registry_);
        engine::RegisterUiContent(registry_);
        RegisterCombatContent(registry_);
        const engine::LoadOptions options{
            {"templates/Cars/TestCar.json", "templates/Effects", "templates/Arenas", "assets/Vehicles"}};
        content_ = engine::Content::Load(std::filesystem::path(BRACKWYN_SOURCE_DIR) / "content", registry_,
                                         errors_, options);
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(1.0 / 30.0));
        if (content_ != nullptr) {
            content_->Settings().ApplyTo(*engine_);
            settings_ = content_->FindAsset<VehicleBehaviourSettings>("Vehicles/TestCar");
        }
    }

    void SetUp() override {
        ASSERT_NE(content_, nullptr) << (errors_.empty() ? "" : errors_.front().ToString());
        ASSERT_NE(settings_, nullptr);
    }

    void Arena() { Instantiate("Arenas/TestArena", Vec3{0.0f}, engine::IdentityRotation()); }

    // A test car whose sphere's centre is at `position`, facing `yawDegrees`.
    TestCar Car(const Vec3& position, float yawDegrees = 0.0f) {
        SceneObject& root = Instantiate("Cars/TestCar", position, engine::Euler(0.0f, yawDegrees, 0.0f));
        return TestCar{&root, root.FindChild("Vehicle")->GetComponent<VehicleBehaviour>(),
                       root.FindChild("PhysicsSphere")->GetComponent<engine::RigidBody>()};
    }

    // Runs frames, making `request` after each frame as the player input does.
    template <class Request>
    void Drive(int frames, Request request) {
        for (int i = 0; i < frames; ++i) {
            request();
            engine_->Tick();
        }
    }

    SceneObject& Instantiate(const std::string& id, const Vec3& position, const Quat& rotation) {
        return *engine::Instantiate(*content_->FindTemplate(id), position, rotation);
    }

    engine::TypeRegistry registry_;
    std::vector<engine::ContentError> errors_;
    std::unique_ptr<engine::Content> content_;
    std::unique_ptr<engine::Engine> engine_;  // goes before the content its objects hold
    VehicleBehaviourSettings* settings_ = nullptr;
};

}  // namespace Tarvo::VehicleController::testing
