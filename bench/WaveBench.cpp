// A wave-mode run of the shipped pack's "Stage1" as the game plays it headless: its first scene, then
// the wave scene, the real enemies driving and shooting, the autopilot at the wheel and the user's
// car kept invincible, on one core. Three figures: 120 s of game time against the wall clock, a
// steady frame against the physics floor (the same colliders and bodies stepped straight on Bullet
// with the queries the cars ask each step), and the heap allocations of a steady frame.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "autoplay/Autopilot.h"
#include "bench/BenchPack.h"
#include "bench/CountingAllocator.h"
#include "bench/RawBullet.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "common/MainThreadDispatcher.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/ISpawnManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "menus/MenusContent.h"

namespace {

using bench::ToBullet;

constexpr std::string_view kWaveScene = "GameScene";
constexpr int kRunSeconds = 120;
constexpr int kWarmUpSeconds = 20;

// The game as the app runs it with --autoplay, on the pack's fixed frame.
class WaveRun {
public:
    WaveRun() {
        RegisterMenusContent(registry_);
        content_ = bench::LoadPackOrAbort(registry_, {});
        const engine::ContentSettings& settings = content_->Settings();
        frameSeconds_ = 1.0 / settings.TargetFrameRate();
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(frameSeconds_));
        settings.ApplyTo(*engine_);
        Brackwyn::Common::MainThreadDispatcher::Init();
        engine::SceneLoader& scenes = engine::SceneLoader::Get();
        scenes.LoadScene(0);
        Autopilot::Start();
        for (int index = 0; index < scenes.SceneCount(); ++index) {
            if (scenes.SceneName(index) == kWaveScene) {
                scenes.LoadSceneAsync(index);
            }
        }
        Run(kWarmUpSeconds * Fps());
        // Mid-wave from here on: enemies out, the car in the fight.
        for (int frame = 0; frame < 60 * Fps() && !MidWave(); ++frame) {
            Frame();
        }
    }

    int Fps() const { return static_cast<int>(std::lround(1.0 / frameSeconds_)); }
    engine::Engine& Engine() const { return *engine_; }

    void Frame() {
        // The wave rules take the invincibility away at each wave's start.
        const IGameManager* match = IGameManager::Instance();
        if (NewPlayerCar* car = match != nullptr ? match->UserCar.Get() : nullptr;
            car != nullptr && !car->invincible) {
            car->MakeInvincible(0.0f);
        }
        engine_->Tick();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
        }
    }
    bool MidWave() const {
        const IWaveManager* waves = IWaveManager::OfMatch();
        const ISpawnManager* spawner = ISpawnManager::OfMatch();
        return waves != nullptr && waves->waveActive && spawner != nullptr && !spawner->enemyList.empty() &&
               !spawner->spawning;
    }

private:
    engine::TypeRegistry registry_;
    std::unique_ptr<engine::Content> content_;
    std::unique_ptr<engine::Engine> engine_;
    double frameSeconds_ = 1.0 / 30.0;
};

WaveRun& Run() {
    static WaveRun run;
    return run;
}

// The run's colliders and bodies as they are now, straight on Bullet: the same shapes, masses and
// layers, each moving body pushed along its heading, and per car the two ground rays and the aim's
// sphere cast that the match asks each physics step.
class RawWaveWorld {
public:
    explicit RawWaveWorld(engine::Engine& source) : filter_(source.Layers()) {
        world_.getPairCache()->setOverlapFilterCallback(&filter_);
        world_.setGravity(btVector3(0, -9.81f, 0));
        for (engine::Collider* collider : source.FindAllActive<engine::Collider>()) {
            Add(*collider);
        }
        for (const auto* vehicle : source.FindAllActive<Tarvo::VehicleController::VehicleBehaviour>()) {
            if (vehicle->physicsSphere) {
                cars_.push_back(bodies_.empty() ? nullptr : BodyOf(vehicle->physicsSphere.Get()));
            }
        }
        fixedStep_ = engine::Time::FixedDeltaTime();
    }
    ~RawWaveWorld() {
        for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i) {
            world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
        }
    }

    void Frame(float frameSeconds) {
        for (btRigidBody* car : cars_) {
            if (car == nullptr) {
                continue;
            }
            const btVector3 origin = car->getWorldTransform().getOrigin();
            for (const float length : {0.6f, 2.1f}) {
                btCollisionWorld::ClosestRayResultCallback ray(origin, origin - btVector3(0, length, 0));
                world_.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
            }
            btSphereShape aim(0.5f);
            btCollisionWorld::ClosestConvexResultCallback cast(origin, origin + btVector3(0, 0, 30));
            world_.convexSweepTest(&aim, btTransform(btQuaternion::getIdentity(), origin),
                                   btTransform(btQuaternion::getIdentity(), origin + btVector3(0, 0, 30)),
                                   cast);
            car->applyCentralForce(quatRotate(car->getOrientation(), btVector3(0, 0, 30.0f)));
            car->activate(true);
        }
        world_.stepSimulation(frameSeconds, 4, fixedStep_);
    }

    std::size_t Objects() const { return static_cast<std::size_t>(world_.getNumCollisionObjects()); }

private:
    struct Body {
        const engine::RigidBody* source;
        btRigidBody* body;
    };

    btRigidBody* BodyOf(const engine::RigidBody* source) const {
        for (const Body& body : bodies_) {
            if (body.source == source) {
                return body.body;
            }
        }
        return nullptr;
    }

    std::unique_ptr<btCollisionShape> ShapeOf(const engine::Collider& collider) const {
        const engine::Vec3 scale = collider.Owner().LossyScale();
        if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
            return std::make_unique<btBoxShape>(ToBullet(box->Size() * scale * 0.5f));
        }
        if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
            return std::make_unique<btSphereShape>(sphere->Radius() * std::max({scale.x, scale.y, scale.z}));
        }
        if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
            return std::make_unique<btCapsuleShape>(
                capsule->Radius(), std::max(0.0f, capsule->Height() - 2.0f * capsule->Radius()));
        }
        return nullptr;
    }

    void Add(const engine::Collider& collider) {
        std::unique_ptr<btCollisionShape> shape = ShapeOf(collider);
        if (shape == nullptr) {
            return;
        }
        const engine::SceneObject& object = collider.Owner();
        const btTransform place(ToBullet(object.Rotation()), ToBullet(object.Position()));
        const engine::RigidBody* source = collider.AttachedRigidBody();
        const int noResponse = collider.IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        if (source == nullptr) {
            auto still = std::make_unique<btCollisionObject>();
            still->setCollisionShape(shape.get());
            still->setWorldTransform(place);
            still->setCollisionFlags(still->getCollisionFlags() | noResponse);
            still->setUserIndex(object.Layer());
            world_.addCollisionObject(still.get());
            statics_.push_back(std::move(still));
        } else {
            const float mass = source->IsKinematic() ? 0.0f : source->Mass();
            btVector3 inertia(0, 0, 0);
            if (mass > 0.0f) {
                shape->calculateLocalInertia(mass, inertia);
            }
            auto body = std::make_unique<btRigidBody>(mass, nullptr, shape.get(), inertia);
            body->setWorldTransform(place);
            int flags = body->getCollisionFlags() | noResponse;
            if (source->IsKinematic()) {
                flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
                body->setActivationState(DISABLE_DEACTIVATION);
            }
            body->setCollisionFlags(flags);
            body->setUserIndex(object.Layer());
            world_.addRigidBody(body.get());
            bodies_.push_back({source, body.get()});
            rigid_.push_back(std::move(body));
        }
        shapes_.push_back(std::move(shape));
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    bench::LayerFilter filter_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<std::unique_ptr<btRigidBody>> rigid_;
    std::vector<Body> bodies_;
    std::vector<btRigidBody*> cars_;
    float fixedStep_ = 0.02f;
};

// 120 s of game time; the counter is the game seconds played a wall second.
void WaveStage120s(benchmark::State& state) {
    WaveRun& run = Run();
    for (auto _ : state) {
        run.Run(kRunSeconds * run.Fps());
    }
    state.counters["game_seconds_per_wall_second"] =
        benchmark::Counter(static_cast<double>(kRunSeconds) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(WaveStage120s)->Unit(benchmark::kMillisecond);

// One steady frame mid-wave, and the heap allocations it makes.
void WaveStageFrame(benchmark::State& state) {
    WaveRun& run = Run();
    const std::uint64_t before = bench::CountedAllocations();
    for (auto _ : state) {
        run.Frame();
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::CountedAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(WaveStageFrame)->Unit(benchmark::kMicrosecond);

// The physics floor of that frame.
void RawBulletWaveFrame(benchmark::State& state) {
    WaveRun& run = Run();
    RawWaveWorld raw(run.Engine());
    const float frame = 1.0f / static_cast<float>(run.Fps());
    for (auto _ : state) {
        raw.Frame(frame);
    }
    state.counters["objects"] = static_cast<double>(raw.Objects());
}
BENCHMARK(RawBulletWaveFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
