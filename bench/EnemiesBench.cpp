// Costs of the enemies' driving AI: 30 enemy cars of the content pack in its test arena driven by
// their AI, their navigation agents and the vehicle controller, against the same cars with their AI
// off, driven in circles by fixed controls (headline: the first over the second, at most 1.5, so that
// the AI costs at most half the physics step it drives). Each AI car chases a point of its own that
// circles where the car started, so that the cars keep as far apart as the circling ones and the two
// runs meet alike in physics; chasing one car, they would pile up and measure their crashes. Beside
// them, one path query across the arena and the bake of the arena's navigation surface.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchPack.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/EnemiesContent.h"
#include "enemies/ai/MovementAI.h"
#include "enemies/base/MovingEnemyClass.h"
#include "enemies/pools/EnemyPooler.h"
#include "engine/content/Content.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshSurface.h"
#include "interfaces/modes/EnemyDataScriptable.h"
#include "interfaces/modes/StageScriptable.h"
#include "testkit/StandInMatch.h"
#include "testkit/StandInSpawner.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using Tarvo::VehicleController::VehicleBehaviour;
using Tarvo::VehicleController::VehicleBehaviourSettings;

constexpr int kEnemies = 30;
constexpr int kSteps = 1000;
constexpr float kStep = 0.02f;
constexpr int kReadySteps = 40;        // past the enemies' ready delay
constexpr float kSpacing = 30.0f;      // between the enemies' starts
constexpr float kChaseRadius = 12.0f;  // of the circle each one's point runs round
constexpr float kChaseTurn = 0.02f;    // radians the points run on each step

using StartedMode = testkit::StandInGameMode;

// The arena, a started wave-mode match, the user's car driving in circles at its centre and 30
// enemies of the pack's enemy car in a grid around it, ready to drive.
class EnemyArena {
public:
    EnemyArena() {
        RegisterEnemiesContent(registry_);
        content_ = bench::LoadPackOrAbort(
            registry_,
            {"templates/Enemies/EnemyCar.json", "templates/Enemies/Parts", "templates/Cars/TestCar.json",
             "templates/Effects", "templates/Arenas", "templates/Audio/AudioObject.json",
             "assets/Audio/MixerGroups", "assets/Vehicles", "assets/Navigation"});
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(kStep));
        content_->Settings().ApplyTo(*engine_);
        arena_ = engine::Instantiate(*content_->FindTemplate("Arenas/TestArena"));
        Match();
        kind_.enemyName = "Sedan";
        kind_.enemyPrefab = *content_->FindTemplate("Enemies/EnemyCar");
        kind_.vehicleSettings = content_->FindAsset<VehicleBehaviourSettings>("Vehicles/EnemyCar");
        kind_.deathEffect = *content_->FindTemplate("Effects/VehicleExplosion1");
        kind_.healthMax = 100.0f;
        kind_.readyDelay = 0.5f;
        kind_.amountToGenerate = kEnemies;
        kind_.OnAfterLoad();
        catalogue_.normalEnemyList = {&kind_};
        catalogue_.InitializeEnemyData();
        wave_.enemyScriptables = {&kind_};
        pools_->AddToEnemyPool(wave_);
        for (int i = 0; i < kEnemies; ++i) {
            const Vec3 start{-75.0f + kSpacing * static_cast<float>(i % 6), 0.5f,
                             -60.0f + kSpacing * static_cast<float>(i / 6)};
            MovingEnemyClass* enemy = dynamic_cast<MovingEnemyClass*>(
                spawner_->SpawnEnemy(kind_, start, engine::IdentityRotation(), EnemyCategory::Normal));
            SceneObject& point = SceneObject::Create("Chased");
            enemy->AIBehaviour->SetMovementTarget(&point, TargetTypes::Player);
            enemies_.push_back(enemy);
            starts_.push_back(start);
            chased_.push_back(&point);
        }
        MoveChasedPoints();
        Drive(kReadySteps);
    }

    // Every enemy's AI on or off; off, they drive in circles like the user's car.
    void SetAI(bool on) {
        aiOn_ = on;
        for (MovingEnemyClass* enemy : enemies_) {
            enemy->AIBehaviour->AIIsEnabled = on;
        }
    }

    void Drive(int steps) {
        for (int i = 0; i < steps; ++i) {
            Circle(*user_->vehicleBehaviour);
            MoveChasedPoints();
            if (!aiOn_) {
                for (MovingEnemyClass* enemy : enemies_) {
                    Circle(*enemy->vehicleBehaviour);
                }
            }
            engine_->Tick();
        }
    }

    engine::NavMeshSurface& Surface() const { return *arena_->GetComponent<engine::NavMeshSurface>(); }

private:
    void MoveChasedPoints() {
        angle_ += kChaseTurn;
        const Vec3 offset{kChaseRadius * std::cos(angle_), 0.0f, kChaseRadius * std::sin(angle_)};
        for (std::size_t i = 0; i < chased_.size(); ++i) {
            chased_[i]->SetPosition(starts_[i] + offset);
        }
    }

    static void Circle(VehicleBehaviour& vehicle) {
        vehicle.ControlAcceleration();
        vehicle.ControlTurning(1);
    }

    void Match() {
        SceneObject& manager = SceneObject::Create("GameManager");
        auto& match = manager.AddComponent<testkit::StandInMatch>();
        match.GameType = GameModeType::PVE;
        StartedMode& mode = manager.AddComponent<StartedMode>();
        mode.gameStarted = true;
        match.GameModeManager = mode;
        match.enemies = &catalogue_;
        spawner_ = &SceneObject::Create("SpawnManager").AddComponent<testkit::StandInSpawner>();
        match.SpawnManager = *spawner_;
        SceneObject& poolRoot = SceneObject::Create("PoolingManager");
        pools_ = &poolRoot.AddComponent<PVEPoolingManager>();
        match.PoolingManager = *pools_;
        pools_->VFXPoolerParent = SceneObject::Create("Effects", &poolRoot);
        pools_->EnemyPoolerParent = SceneObject::Create("Enemies", &poolRoot);
        SceneObject& templates = SceneObject::Create("Templates");
        templates.SetActive(false);
        SceneObject::Create("EnemyPool", &templates).AddComponent<EnemyPooler>();
        pools_->EnemyPoolerPrefab = *templates.FindChild("EnemyPool");

        SceneObject& root = *engine::Instantiate(*content_->FindTemplate("Cars/TestCar"),
                                                 Vec3{0.0f, 0.5f, 0.0f}, engine::IdentityRotation());
        user_ = root.FindChild("Vehicle")->GetComponent<NewPlayerCar>();
        user_->UserCar = true;
        match.UserCar = *user_;
        user_->CustomAwake();
        user_->Initialize(nullptr, 1, nullptr, 1, nullptr, 1);
        user_->_dead = false;
        user_->Initialized = true;
    }

    engine::TypeRegistry registry_;
    std::unique_ptr<engine::Content> content_;
    std::unique_ptr<engine::Engine> engine_;
    SceneObject* arena_ = nullptr;
    NormalEnemyScriptable kind_;
    EnemyDataScriptable catalogue_;
    EnemyFormations wave_;
    PVEPoolingManager* pools_ = nullptr;
    testkit::StandInSpawner* spawner_ = nullptr;
    NewPlayerCar* user_ = nullptr;
    std::vector<MovingEnemyClass*> enemies_;
    std::vector<Vec3> starts_;
    std::vector<SceneObject*> chased_;  // one point an enemy
    float angle_ = 0.0f;
    bool aiOn_ = true;
};

void EnemiesDrivenByAI(benchmark::State& state) {
    EnemyArena arena;
    for (auto _ : state) {
        arena.Drive(kSteps);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(EnemiesDrivenByAI)->Unit(benchmark::kMillisecond);

void EnemiesOnFixedControls(benchmark::State& state) {
    EnemyArena arena;
    arena.SetAI(false);
    for (auto _ : state) {
        arena.Drive(kSteps);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(EnemiesOnFixedControls)->Unit(benchmark::kMillisecond);

// From one corner of the arena to the other, round the kill zone.
void NavPathAcrossArena(benchmark::State& state) {
    const EnemyArena arena;
    const engine::NavMeshSurface& surface = arena.Surface();
    for (auto _ : state) {
        benchmark::DoNotOptimize(surface.FindPath({-170.0f, 0.0f, -170.0f}, {170.0f, 0.0f, 170.0f}));
    }
}
BENCHMARK(NavPathAcrossArena)->Unit(benchmark::kMicrosecond);

void ArenaNavBake(benchmark::State& state) {
    const EnemyArena arena;
    engine::NavMeshSurface& surface = arena.Surface();
    for (auto _ : state) {
        benchmark::DoNotOptimize(surface.Bake());
    }
}
BENCHMARK(ArenaNavBake)->Unit(benchmark::kMillisecond);

}  // namespace
