// Physics step costs: 40 cars of the content pack driving in circles in its test arena, through the
// engine and the vehicle controller, against a raw Bullet world holding the same bodies and doing the
// same physics work each step (two ground rays, the drive force, the drift velocity, the body
// following the sphere).

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchPack.h"
#include "bench/RawBullet.h"
#include "combat/CombatContent.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/content/Content.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace {

using bench::ToBullet;

using Tarvo::VehicleController::VehicleBehaviour;

// The grid in EngineArena is ten cars wide, so 40 cars fill four rows.
constexpr int kCars = 40;
// One benchmark iteration is this many steps of kStep: 1000 x 0.02 = 20 s of simulated driving.
constexpr int kSteps = 1000;
constexpr float kStep = 0.02f;

// The content pack's test arena with 40 test cars in a grid, driving in circles through the engine.
class EngineArena {
public:
    // Types are registered before the pack loads, and the engine exists with the pack's settings
    // applied before anything is instantiated in it.
    EngineArena() {
        RegisterCombatContent(registry_);
        content_ =
            bench::LoadPackOrAbort(registry_, {"templates/Cars/TestCar.json", "templates/Effects",
                                               "templates/Arenas", "assets/Vehicles", "assets/Navigation"});
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(kStep));
        content_->Settings().ApplyTo(*engine_);
        engine::Instantiate(*content_->FindTemplate("Arenas/TestArena"));
        for (int i = 0; i < kCars; ++i) {
            // Columns are 10 apart in x and rows 20 apart in z, centred on the origin: car 0
            // starts at (-45, -30), car 13 at (-15, -10), car 39 at (45, 30).
            const engine::Vec3 start{-45.0f + 10.0f * static_cast<float>(i % 10), 0.5f,
                                     -30.0f + 20.0f * static_cast<float>(i / 10)};
            engine::SceneObject* car = engine::Instantiate(*content_->FindTemplate("Cars/TestCar"), start,
                                                           engine::IdentityRotation());
            vehicles_.push_back(car->FindChild("Vehicle")->GetComponent<VehicleBehaviour>());
        }
    }

    void Drive(int steps) {
        for (int i = 0; i < steps; ++i) {
            for (VehicleBehaviour* vehicle : vehicles_) {
                // Both controls are given again before each tick, so that every step is driven
                // with the same full turn.
                vehicle->ControlAcceleration();
                vehicle->ControlTurning(1);
            }
            engine_->Tick();
        }
    }

    const std::vector<VehicleBehaviour*>& Vehicles() const { return vehicles_; }
    const engine::LayerTable& Layers() const { return engine_->Layers(); }
    // Colliders with no body: the arena's ground, slope and walls.
    std::vector<engine::BoxCollider*> StaticBoxes() const {
        // Car boxes are left out by their attached body; RawArena copies those itself in AddCar.
        std::vector<engine::BoxCollider*> boxes;
        for (engine::BoxCollider* box : engine_->FindAllActive<engine::BoxCollider>()) {
            if (box->AttachedRigidBody() == nullptr) {
                boxes.push_back(box);
            }
        }
        return boxes;
    }

private:
    // Members are destroyed in reverse order, so the engine goes before the content and the
    // registry it was filled from. The vehicle pointers do not own their cars.
    engine::TypeRegistry registry_;
    std::unique_ptr<engine::Content> content_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<VehicleBehaviour*> vehicles_;
};

// The same bodies as an engine arena, straight on Bullet, meeting by the same layer matrix.
class RawArena {
public:
    explicit RawArena(const EngineArena& source) : filter_(source.Layers()) {
        // The filter is in place before the first object is added, because Bullet may form
        // overlapping pairs as soon as an object enters the broadphase.
        world_.getPairCache()->setOverlapFilterCallback(&filter_);
        world_.setGravity(btVector3(0, -9.81f, 0));
        // Bullet then refreshes the bounds of active objects only, so a body that moves has to
        // stay active.
        world_.setForceUpdateAllAabbs(false);
        for (engine::BoxCollider* box : source.StaticBoxes()) {
            const engine::SceneObject& object = box->Owner();
            shapes_.push_back(
                std::make_unique<btBoxShape>(ToBullet(box->Size() * object.LossyScale() * 0.5f)));
            auto wall = std::make_unique<btCollisionObject>();
            wall->setCollisionShape(shapes_.back().get());
            wall->setWorldTransform(btTransform(ToBullet(object.Rotation()), ToBullet(object.Position())));
            // The layer number is carried in Bullet's user index, here and on both bodies of each
            // car, and is set before the object is added.
            wall->setUserIndex(object.Layer());
            world_.addCollisionObject(wall.get());
            statics_.push_back(std::move(wall));
        }
        for (const VehicleBehaviour* vehicle : source.Vehicles()) {
            AddCar(*vehicle);
        }
    }

    // Bullet holds raw pointers, so everything leaves the world while the shapes and bodies still
    // exist; members are destroyed only after this body has run. Counting down keeps the index
    // valid as the array shrinks.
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
            // Zero substeps makes Bullet take exactly one step of the given length, with no
            // accumulated remainder, so the number of steps matches the loop's.
            world_.stepSimulation(kStep, 0, kStep);
        }
    }

private:
    struct Car {
        // Shapes come before the bodies that point to them, so the bodies are destroyed first.
        // Moving a Car into the vector leaves the pointers Bullet holds unchanged, since only the
        // owners move.
        std::unique_ptr<btCollisionShape> sphereShape;
        std::unique_ptr<btCollisionShape> bodyShape;
        std::unique_ptr<btRigidBody> sphere;
        std::unique_ptr<btRigidBody> body;
        float yaw = 0.0f;
    };

    void AddCar(const VehicleBehaviour& vehicle) {
        Car car;
        const engine::RigidBody& sphere = *vehicle.physicsSphere;
        const float drag = sphere.Drag();
        car.sphereShape = std::make_unique<btSphereShape>(vehicle.rBodyCollider->Radius());
        btVector3 inertia(0, 0, 0);
        car.sphereShape->calculateLocalInertia(sphere.Mass(), inertia);
        car.sphere = std::make_unique<btRigidBody>(sphere.Mass(), nullptr, car.sphereShape.get(), inertia);
        car.sphere->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(sphere.Position())));
        car.sphere->setFriction(0.0f);
        // Bullet scales velocity by (1 - damping)^step, while the drag here is to take drag x step
        // off each step. The power 1 / step converts one into the other: drag 1 gives 0.98^50 =
        // 0.364, so damping 0.636, and each step again keeps 0.98. Drag x step must not exceed 1.
        car.sphere->setDamping(1.0f - std::pow(1.0f - drag * kStep, 1.0f / kStep), 0.0f);
        car.sphere->setSleepingThresholds(0.1f, 0.1f);
        car.sphere->setUserIndex(sphere.Owner().Layer());
        world_.addRigidBody(car.sphere.get());

        const engine::SceneObject& self = vehicle.Owner();
        car.bodyShape =
            std::make_unique<btBoxShape>(ToBullet(self.GetComponent<engine::BoxCollider>()->Size() * 0.5f));
        // Zero mass and the kinematic flag mean that forces and contacts do not move this body;
        // DriveCar places it by hand.
        car.body = std::make_unique<btRigidBody>(0.0f, nullptr, car.bodyShape.get(), btVector3(0, 0, 0));
        car.body->setCollisionFlags(car.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet puts a body of zero mass to sleep when it is added, unless it has this state.
        // Asleep, its bounds would not follow the transforms DriveCar sets.
        car.body->setActivationState(DISABLE_DEACTIVATION);
        car.body->setWorldTransform(btTransform(ToBullet(self.Rotation()), ToBullet(self.Position())));
        car.body->setUserIndex(self.Layer());
        world_.addRigidBody(car.body.get());
        cars_.push_back(std::move(car));
    }

    // What the vehicle controller asks of physics in one step.
    void DriveCar(Car& car) {
        // The controller's steady turn: its eased request of 80 degrees, taken 2 x step of the way.
        car.yaw += 80.0f * 2.0f * kStep;
        const btQuaternion heading(btVector3(0, 1, 0), car.yaw * SIMD_RADS_PER_DEG);
        const btVector3 origin = car.sphere->getWorldTransform().getOrigin();
        // The hits are not read: what counts here is the time the two casts take.
        for (const float length : {0.6f, 2.1f}) {
            btCollisionWorld::ClosestRayResultCallback ray(origin, origin - btVector3(0, length, 0));
            world_.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        }
        // Forward is +z at yaw 0 and +x at yaw 90. Bullet applies the force over the coming step
        // and then clears it, so it is given anew each time.
        car.sphere->applyCentralForce(quatRotate(heading, btVector3(0, 0, 30.0f)));
        // Applying a force does not wake a sleeping body, so the sphere is woken explicitly.
        car.sphere->activate(true);
        // Drift: the sideways part of the velocity, in the car's axes, kept whole.
        btVector3 local = quatRotate(heading.inverse(), car.sphere->getLinearVelocity());
        // The factor 1 keeps the sideways speed as it is; the rotations into the car's axes and
        // back are the work being matched.
        local.setX(local.x() * 1.0f);
        car.sphere->setLinearVelocity(quatRotate(heading, local));
        // The origin was read before the step, so the body trails its sphere by one step.
        car.body->setWorldTransform(btTransform(heading, origin));
    }

    // Bullet's world uses the four objects above it, so they are built before it and destroyed
    // after it.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    bench::LayerFilter filter_;
    std::vector<std::unique_ptr<btBoxShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<Car> cars_;
};

void EngineCarsDriving(benchmark::State& state) {
    EngineArena arena;
    // Ten untimed steps, 0.2 s, get the cars moving before the measurement; the raw run does the
    // same.
    arena.Drive(10);
    for (auto _ : state) {
        arena.Drive(kSteps);
    }
    // Items are physics steps, not cars, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(EngineCarsDriving)->Unit(benchmark::kMillisecond);

void RawBulletCarsDriving(benchmark::State& state) {
    // The source is never ticked, so the copies begin from the same starting poses as the engine's
    // cars. Declared first, it also outlives the arena built from it.
    const EngineArena source;  // only read: the bodies to copy
    RawArena arena(source);
    arena.Drive(10);
    for (auto _ : state) {
        arena.Drive(kSteps);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(RawBulletCarsDriving)->Unit(benchmark::kMillisecond);

}  // namespace
