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
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "testkit/GameScene.h"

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
class VehicleArenaTest : public testkit::GameSceneTest {
protected:
    VehicleArenaTest()
        : GameSceneTest(RegisterCombatContent,
                        {"templates/Cars/TestCar.json", "templates/Effects", "templates/Arenas",
                         "assets/Vehicles", "assets/Navigation"},
                        1.0 / 30.0) {
        if (content_ != nullptr) {
            settings_ = content_->FindAsset<VehicleBehaviourSettings>("Vehicles/TestCar");
        }
    }

    void SetUp() override {
        GameSceneTest::SetUp();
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

    VehicleBehaviourSettings* settings_ = nullptr;
};

}  // namespace Tarvo::VehicleController::testing
