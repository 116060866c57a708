// Physics step costs: 40 cars driving in circles in a walled arena through the engine and the vehicle
// controller, against a raw Bullet world holding the same bodies and doing the same physics work
// each step (two ground rays, the drive force, the drift velocity, the body following the sphere).

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "combat/VehicleBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

using Tarvo::VehicleController::VehicleBehaviour;
using Tarvo::VehicleController::VehicleBehaviourSettings;

constexpr int kCars = 40;
constexpr int kSteps = 1000;
constexpr float kStep = 0.02f;
constexpr int kGround = 8;
constexpr int kObstacle = 9;
constexpr int kCarLayer = 10;
constexpr int kSphereLayer = 11;
constexpr float kArena = 200.0f;
constexpr float kSphereRadius = 0.5f;
constexpr float kSphereDrag = 1.5f;

// Where car i starts: a grid in the middle of the arena.
btVector3 StartOf(int car) {
    return btVector3(-45.0f + 10.0f * (car % 10), kSphereRadius, -30.0f + 20.0f * (car / 10));
}

struct Wall {
    btVector3 center;
    btVector3 halfExtents;
    int layer;
};

// Ground and four walls around it.
std::vector<Wall> ArenaWalls() {
    const float half = kArena / 2.0f;
    return {{{0, -0.5f, 0}, {half, 0.5f, half}, kGround},
            {{0, 1, half}, {half, 1, 0.5f}, kObstacle},
            {{0, 1, -half}, {half, 1, 0.5f}, kObstacle},
            {{half, 1, 0}, {0.5f, 1, half}, kObstacle},
            {{-half, 1, 0}, {0.5f, 1, half}, kObstacle}};
}

engine::Vec3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

class EngineArena {
public:
    EngineArena() : engine_(std::make_unique<engine::FixedClock>(kStep)) {
        engine_.Layers().SetCollide(kSphereLayer, kCarLayer, false);
        settings_.groundMask = engine::LayerMask{1} << kGround;
        for (const Wall& wall : ArenaWalls()) {
            engine::SceneObject& object = engine::SceneObject::Create("Wall");
            object.SetLayer(wall.layer);
            object.SetPosition(FromBullet(wall.center));
            object.AddComponent<engine::BoxCollider>().SetSize(FromBullet(wall.halfExtents) * 2.0f);
        }
        for (int i = 0; i < kCars; ++i) {
            vehicles_.push_back(&MakeCar(FromBullet(StartOf(i))));
        }
    }

    void Drive(int steps) {
        for (int i = 0; i < steps; ++i) {
            for (VehicleBehaviour* vehicle : vehicles_) {
                vehicle->ControlAcceleration();
                vehicle->ControlTurning(1);
            }
            engine_.Tick();
        }
    }

private:
    VehicleBehaviour& MakeCar(const engine::Vec3& position) {
        engine::SceneObject& root = engine::SceneObject::Create("Car");
        root.SetPosition(position);
        engine::SceneObject& sphereObject = engine::SceneObject::Create("PhysicsSphere", &root);
        sphereObject.SetLayer(kSphereLayer);
        engine::SphereCollider& collider = sphereObject.AddComponent<engine::SphereCollider>();
        collider.SetRadius(kSphereRadius);
        collider.SetFriction(0.0f);
        engine::RigidBody& sphere = sphereObject.AddComponent<engine::RigidBody>();
        sphere.SetDrag(kSphereDrag);

        engine::ConstructionScope scope;
        engine::SceneObject& self = engine::SceneObject::Create("Vehicle", &root);
        self.SetLayer(kCarLayer);
        self.AddComponent<engine::BoxCollider>().SetSize({1.5f, 0.8f, 3.0f});
        self.AddComponent<engine::RigidBody>().SetKinematic(true);
        engine::SceneObject& model = engine::SceneObject::Create("Model", &self);
        model.SetLocalPosition({0, -0.6f, 0});
        engine::SceneObject& body =
            engine::SceneObject::Create("Body", &engine::SceneObject::Create("Container", &model));
        VehicleBehaviour& vehicle = self.AddComponent<VehicleBehaviour>();
        vehicle.vehicleModel = &model;
        vehicle.physicsSphere = &sphere;
        vehicle.vehicleBody = &body;
        vehicle.vehicleSettings = &settings_;
        return vehicle;
    }

    engine::Engine engine_;
    VehicleBehaviourSettings settings_;
    std::vector<VehicleBehaviour*> vehicles_;
};

// The same bodies straight on Bullet, with the same layer rule (spheres and car bodies do not meet).
class RawArena {
public:
    RawArena() {
        world_.getPairCache()->setOverlapFilterCallback(&filter_);
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        for (const Wall& wall : ArenaWalls()) {
            shapes_.push_back(std::make_unique<btBoxShape>(wall.halfExtents));
            AddStatic(*shapes_.back(), wall.center, wall.layer);
        }
        for (int i = 0; i < kCars; ++i) {
            AddCar(StartOf(i));
        }
    }

    ~RawArena() {
        for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i) {
            world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
        }
    }

    void Drive(int steps) {
        for (int step = 0; step < steps; ++step) {
            for (Car& car : cars_) {
                DriveCar(car);
            }
            world_.stepSimulation(kStep, 0, kStep);
        }
    }

private:
    struct Car {
        std::unique_ptr<btRigidBody> sphere;
        std::unique_ptr<btRigidBody> body;
        float yaw = 0.0f;
    };

    class LayerFilter final : public btOverlapFilterCallback {
    public:
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            const int layerA = static_cast<btCollisionObject*>(a->m_clientObject)->getUserIndex();
            const int layerB = static_cast<btCollisionObject*>(b->m_clientObject)->getUserIndex();
            const bool sphereAndBody = (layerA == kSphereLayer && layerB == kCarLayer) ||
                                       (layerA == kCarLayer && layerB == kSphereLayer);
            return !sphereAndBody;
        }
    };

    void AddStatic(btCollisionShape& shape, const btVector3& center, int layer) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
        object->setUserIndex(layer);
        world_.addCollisionObject(object.get());
        statics_.push_back(std::move(object));
    }

    void AddCar(const btVector3& start) {
        Car car;
        btVector3 inertia(0, 0, 0);
        sphereShape_.calculateLocalInertia(1.0f, inertia);
        car.sphere = std::make_unique<btRigidBody>(1.0f, nullptr, &sphereShape_, inertia);
        car.sphere->setWorldTransform(btTransform(btQuaternion::getIdentity(), start));
        car.sphere->setFriction(0.0f);
        car.sphere->setDamping(1.0f - std::pow(1.0f - kSphereDrag * kStep, 1.0f / kStep), 0.0f);
        car.sphere->setSleepingThresholds(0.1f, 0.1f);
        car.sphere->setUserIndex(kSphereLayer);
        world_.addRigidBody(car.sphere.get());
        car.body = std::make_unique<btRigidBody>(0.0f, nullptr, &bodyShape_, btVector3(0, 0, 0));
        car.body->setCollisionFlags(car.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        car.body->setActivationState(DISABLE_DEACTIVATION);
        car.body->setWorldTransform(btTransform(btQuaternion::getIdentity(), start));
        car.body->setUserIndex(kCarLayer);
        world_.addRigidBody(car.body.get());
        cars_.push_back(std::move(car));
    }

    // What the vehicle controller asks of physics in one step.
    void DriveCar(Car& car) {
        // The controller's steady turn: its eased request of 80 degrees, taken 2 x step of the way.
        car.yaw += 80.0f * 2.0f * kStep;
        const btQuaternion heading(btVector3(0, 1, 0), car.yaw * SIMD_RADS_PER_DEG);
        const btVector3 origin = car.sphere->getWorldTransform().getOrigin();
        for (const float length : {0.6f, 2.1f}) {
            btCollisionWorld::ClosestRayResultCallback ray(origin, origin - btVector3(0, length, 0));
            world_.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        }
        car.sphere->applyCentralForce(quatRotate(heading, btVector3(0, 0, 30.0f)));
        car.sphere->activate(true);
        // Drift: the sideways part of the velocity, in the car's axes, kept whole.
        btVector3 local = quatRotate(heading.inverse(), car.sphere->getLinearVelocity());
        local.setX(local.x() * 1.0f);
        car.sphere->setLinearVelocity(quatRotate(heading, local));
        car.body->setWorldTransform(btTransform(heading, origin));
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    LayerFilter filter_;
    btSphereShape sphereShape_{kSphereRadius};
    btBoxShape bodyShape_{btVector3(0.75f, 0.4f, 1.5f)};
    std::vector<std::unique_ptr<btBoxShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<Car> cars_;
};

void EngineCarsDriving(benchmark::State& state) {
    EngineArena arena;
    arena.Drive(10);
    for (auto _ : state) {
        arena.Drive(kSteps);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(EngineCarsDriving)->Unit(benchmark::kMillisecond)->Iterations(5);

void RawBulletCarsDriving(benchmark::State& state) {
    RawArena arena;
    arena.Drive(10);
    for (auto _ : state) {
        arena.Drive(kSteps);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(RawBulletCarsDriving)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
