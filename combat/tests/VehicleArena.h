#pragma once
// A headless arena for driving tests: ground, a slope and walls, and cars built the way the car
// template builds them (a physics sphere, and the vehicle with its model, body and wheels beside it).

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "combat/VehicleBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace Tarvo::VehicleController::testing {

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

inline constexpr int kGroundLayer = 8;
inline constexpr int kObstacleLayer = 9;
inline constexpr int kCarLayer = 10;
inline constexpr int kSphereLayer = 11;
inline constexpr float kSphereDrag = 1.5f;

struct TestCar {
    SceneObject* root;
    VehicleBehaviour* vehicle;
    engine::RigidBody* sphere;
    SceneObject* frontLeftWheel;
    SceneObject* backLeftWheel;
};

class VehicleArenaTest : public ::testing::Test {
protected:
    VehicleArenaTest() : engine_(std::make_unique<engine::FixedClock>(1.0 / 30.0)) {
        engine::LayerTable& layers = engine_.Layers();
        layers.SetName(kGroundLayer, "Ground");
        layers.SetName(kObstacleLayer, "Obstacle");
        layers.SetName(kCarLayer, "Enemy");
        layers.SetName(kSphereLayer, "VehicleSphere");
        // A car's sphere rolls inside its own body.
        layers.SetCollide(kSphereLayer, kCarLayer, false);
        settings_.groundMask = engine::LayerMask{1} << kGroundLayer;
    }

    static SceneObject& Solid(const std::string& name, const Vec3& position, const Vec3& size, int layer,
                              const Quat& rotation = engine::IdentityRotation()) {
        SceneObject& object = SceneObject::Create(name);
        object.SetLayer(layer);
        object.SetPositionAndRotation(position, rotation);
        object.AddComponent<engine::BoxCollider>().SetSize(size);
        return object;
    }
    // Flat ground with its top at height 0, 400 across, centred on the origin.
    static SceneObject& Ground() { return Solid("Ground", {0, -0.5f, 0}, {400, 1, 400}, kGroundLayer); }

    // A car at rest with its sphere's centre at `position`. `wheels` gives it a front-left wheel.
    TestCar Car(const Vec3& position, float yawDegrees = 0.0f, bool frontLeftWheel = true) {
        SceneObject& root = SceneObject::Create("Car");
        root.SetPosition(position);

        SceneObject& sphereObject = SceneObject::Create("PhysicsSphere", &root);
        sphereObject.SetLayer(kSphereLayer);
        engine::SphereCollider& sphereCollider = sphereObject.AddComponent<engine::SphereCollider>();
        sphereCollider.SetRadius(0.5f);
        sphereCollider.SetFriction(0.0f);
        engine::RigidBody& sphere = sphereObject.AddComponent<engine::RigidBody>();
        sphere.SetDrag(kSphereDrag);

        VehicleBehaviour* vehicle = nullptr;
        TestCar car{&root, nullptr, &sphere, nullptr, nullptr};
        {
            engine::ConstructionScope scope;
            SceneObject& self = SceneObject::Create("Vehicle", &root);
            self.SetLayer(kCarLayer);
            self.SetLocalRotation(engine::Euler(0, yawDegrees, 0));
            self.AddComponent<engine::BoxCollider>().SetSize({1.5f, 0.8f, 3.0f});
            self.AddComponent<engine::RigidBody>().SetKinematic(true);
            SceneObject& model = SceneObject::Create("Model", &self);
            model.SetLocalPosition({0, -0.6f, 0});
            SceneObject& container = SceneObject::Create("Container", &model);
            SceneObject& body = SceneObject::Create("Body", &container);
            SceneObject& frontPivot = SceneObject::Create("FrontLeftPivot", &container);
            SceneObject& front = SceneObject::Create("FrontLeftWheel", &frontPivot);
            SceneObject& back = SceneObject::Create("BackLeftWheel", &container);
            vehicle = &self.AddComponent<VehicleBehaviour>();
            vehicle->vehicleModel = &model;
            vehicle->physicsSphere = &sphere;
            vehicle->vehicleBody = &body;
            vehicle->frontLeftWheel = frontLeftWheel ? &front : nullptr;
            vehicle->backLeftWheel = &back;
            vehicle->vehicleSettings = &settings_;
            car.frontLeftWheel = &front;
            car.backLeftWheel = &back;
        }
        car.vehicle = vehicle;
        return car;
    }

    // Runs frames, making `request` on every car after each frame as the player input does.
    template <class Request>
    void Drive(int frames, Request request) {
        for (int i = 0; i < frames; ++i) {
            request();
            engine_.Tick();
        }
    }

    engine::Engine engine_;
    VehicleBehaviourSettings settings_;
};

}  // namespace Tarvo::VehicleController::testing
