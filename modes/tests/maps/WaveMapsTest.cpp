#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/scene/PoolingManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/base/BaseEnemyClass.h"
#include "engine/ai/BezierPath.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tests/core/CaseName.h"
#include "interfaces/modes/EnemyDataScriptable.h"
#include "interfaces/modes/IMapScript.h"
#include "interfaces/profile/CarStatsScriptable.h"
#include "modes/ModesContent.h"
#include "testkit/GameScene.h"
#include "testkit/PackLoading.h"
#include "testkit/StandInMatch.h"
#include "testkit/StandInSpawner.h"
#include "testkit/StandInWaveMode.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

nlohmann::json ReadPackFile(const std::filesystem::path& path) {
    std::ifstream file(testkit::SourcePath("content") / path);
    return nlohmann::json::parse(file);
}

struct StageMap {
    std::string name;  // the map's template
};

void PrintTo(const StageMap& map, std::ostream* out) {
    *out << map.name;
}

// Every map a shipped stage plays on, the tutorial's among them, once each.
std::vector<StageMap> StageMaps() {
    std::set<std::string> maps;
    for (const auto& file :
         std::filesystem::directory_iterator(testkit::SourcePath("content/assets/Stages"))) {
        if (file.path().extension() != ".json") {
            continue;
        }
        const nlohmann::json stage =
            ReadPackFile(std::filesystem::relative(file.path(), testkit::SourcePath("content")));
        for (const std::string map : stage["fields"]["mapPrefabs"]) {
            maps.insert(map);
        }
    }
    std::vector<StageMap> rows;
    for (const std::string& map : maps) {
        rows.push_back({map});
    }
    return rows;
}

// One physics step a frame, so that a frame shows how far a car goes in a step.
constexpr double kPhysicsStep = 0.02;

constexpr int Frames(double seconds) {
    return static_cast<int>(seconds / kPhysicsStep + 0.5);
}

// A shipped map at the origin, played by a running match of the test kit's stand-ins, with the pack's
// wave-mode pools and enemies made from the pack's enemy assets.
class WaveMapTest : public testkit::GameSceneTest, public ::testing::WithParamInterface<StageMap> {
protected:
    WaveMapTest()
        : GameSceneTest(RegisterModesContent,
                        testkit::CarFoldersAnd(
                            {"templates/Maps", "assets/Navigation", "assets/Maps", "templates/WaveMatch",
                             "templates/Enemies/Parts", "templates/Enemies/Cars/Rocket.json",
                             "templates/Enemies/Cars/TrainHead.json", "assets/Enemies/Animation"}),
                        kPhysicsStep) {}

    void SetUp() override {
        GameSceneTest::SetUp();
        mapRoot = &Instantiate(GetParam().name, Vec3{0.0f}, engine::IdentityRotation());
        map = mapRoot->GetComponent<IMapScript>();
        ASSERT_NE(map, nullptr);

        SceneObject& manager = SceneObject::Create("GameManager");
        auto& match = manager.AddComponent<testkit::StandInMatch>();
        auto& waves = manager.AddComponent<testkit::StandInWaveMode>();
        waves.gameStarted = true;
        match.GameModeManager = waves;
        match.mapList = {*map};
        match.enemies = &catalogue;
        spawner = &SceneObject::Create("SpawnManager").AddComponent<testkit::StandInSpawner>();
        match.SpawnManager = *spawner;
        pools = Instantiate("WaveMatch/PoolingManager").GetComponent<PVEPoolingManager>();
        match.PoolingManager = *pools;
    }

    // The pack's enemy of that asset, in the match's catalogue, leaving out its fields `leftOut`. It
    // is built on the car its own template is made of: that template adds the health bar, whose type
    // stands above the game modes.
    NormalEnemyScriptable& Enemy(const std::string& asset, const std::vector<std::string>& leftOut = {}) {
        const nlohmann::json document = ReadPackFile("assets/" + asset + ".json");
        nlohmann::json fields = document["fields"];
        const std::string prefab = fields["enemyPrefab"];
        fields["enemyPrefab"] = ReadPackFile("templates/" + prefab + ".json")["template"];
        for (const std::string& field : leftOut) {
            fields.erase(field);
        }
        const engine::TypeInfo& type = *registry_.Find(document["type"].get<std::string>());
        std::unique_ptr<engine::Asset>& made = kinds.emplace_back(type.NewAsset());
        std::vector<engine::ContentError> errors;
        engine::ReadContext context(*content_, asset, errors);
        type.ReadFields(type.SelfOf(*made), fields, context);
        type.RunAfterLoad(type.SelfOf(*made));
        for (const engine::ContentError& error : errors) {
            // What was left out is missing on purpose.
            if (std::find(leftOut.begin(), leftOut.end(), error.field) == leftOut.end()) {
                ADD_FAILURE() << error.ToString();
            }
        }
        auto& kind = dynamic_cast<NormalEnemyScriptable&>(*made);
        catalogue.normalEnemyList.emplace_back(&kind);
        catalogue.InitializeEnemyData();
        EnemyFormations& formation = formations.emplace_back();
        formation.enemyScriptables = {&kind};
        formation.enemyNumbers = {1};
        pools->AddToEnemyPool(formation);
        return kind;
    }

    BaseEnemyClass& Spawn(const NormalEnemyScriptable& kind, const Vec3& position, float yawDegrees) {
        BaseEnemyClass* enemy =
            spawner->SpawnEnemy(kind, position, engine::Euler(0.0f, yawDegrees, 0.0f), EnemyCategory::Normal);
        EXPECT_NE(enemy, nullptr) << kind.ID;
        return *enemy;
    }

    // The bounds of the map's colliders on `layer`, taken together.
    engine::Bounds LayerBounds(const char* layer) const {
        const int wanted = engine_->Layers().NameToLayer(layer);
        Vec3 min{std::numeric_limits<float>::max()};
        Vec3 max{std::numeric_limits<float>::lowest()};
        for (const engine::Collider* collider : mapRoot->GetComponentsInChildren<engine::Collider>()) {
            if (collider->Owner().Layer() == wanted) {
                min = glm::min(min, collider->WorldBounds().Min());
                max = glm::max(max, collider->WorldBounds().Max());
            }
        }
        return engine::Bounds::FromMinMax(min, max);
    }

    // Whether walls stand round `point` on every side: a ray along the ground each way meets an
    // obstacle. Out beyond a wall, or inside one, the ray that leads away from the map meets nothing.
    bool Walled(const Vec3& point) const {
        const engine::LayerMask obstacles = engine_->Layers().Mask({"Obstacle"});
        constexpr float kFar = 1000.0f;
        for (const Vec3& way :
             {engine::axis::Right, -engine::axis::Right, engine::axis::Forward, -engine::axis::Forward}) {
            if (!engine::PhysicsWorld::Get().Raycast(point, way, kFar, obstacles)) {
                return false;
            }
        }
        return true;
    }

    // The speed the car a new player starts with settles at, flat out on flat ground, m/s. It drives
    // on ground of its own, below the map's kill zone, so that nothing of the map is in its way.
    float StarterCarTopSpeed() {
        const auto* car = content_->FindAsset<CarStatsScriptable>("Cars/LaraCar");
        SceneObject& flat = SceneObject::Create("Flat");
        flat.SetLayer(engine_->Layers().NameToLayer("Ground"));
        flat.SetPosition({0.0f, -100.5f, 0.0f});
        flat.AddComponent<engine::BoxCollider>().SetSize({40.0f, 1.0f, 600.0f});
        SceneObject& root =
            *engine::Instantiate(car->carTemplate, Vec3{0.0f, -99.5f, -250.0f}, engine::IdentityRotation());
        auto& vehicle = *root.GetComponentInChildren<Tarvo::VehicleController::VehicleBehaviour>();
        vehicle.vehicleSettings = car->vehicleSettings;
        vehicle.SetVehicleSettings();
        for (int frame = 0; frame < Frames(10.0); ++frame) {
            vehicle.ControlAcceleration();
            engine_->Tick();
        }
        const float speed = vehicle.GetCurrentSpeed();
        engine::Destroy(root);
        engine::Destroy(flat);
        return speed;
    }

    SceneObject* mapRoot = nullptr;
    IMapScript* map = nullptr;
    testkit::StandInSpawner* spawner = nullptr;
    PVEPoolingManager* pools = nullptr;
    EnemyDataScriptable catalogue;
    std::deque<std::unique_ptr<engine::Asset>> kinds;
    std::deque<EnemyFormations> formations;
};

TEST_P(WaveMapTest, AnEnemyOffAnyEdgeOfTheGroundFallsIntoTheKillZoneAndDies) {
    const NormalEnemyScriptable& rocket = Enemy("Enemies/Rocket");
    const engine::Bounds ground = LayerBounds("Ground");
    // Past each edge of the ground, facing away from the map, as rockets that flew over the walls.
    std::vector<BaseEnemyClass*> enemies;
    for (const Vec3& outward :
         {engine::axis::Right, -engine::axis::Right, engine::axis::Forward, -engine::axis::Forward}) {
        Vec3 position = ground.center + outward * (glm::dot(glm::abs(outward), ground.extents) + 2.0f);
        position.y = ground.Max().y + 1.0f;
        enemies.push_back(&Spawn(rocket, position, std::atan2(outward.x, outward.z) * engine::Rad2Deg));
    }
    const engine::LogCapture log;
    const auto down = [](const BaseEnemyClass* enemy) { return !enemy->Owner().Parent()->ActiveSelf(); };
    RunUntil([&] { return std::all_of(enemies.begin(), enemies.end(), down); }, Frames(30.0));
    const std::vector<engine::LogLine> lines = log.Lines();
    for (const BaseEnemyClass* enemy : enemies) {
        const std::string& name = enemy->Owner().Name();
        EXPECT_TRUE(down(enemy)) << name << " still falling at " << enemy->Owner().Position().y;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&name](const engine::LogLine& line) {
                                    return line.context == name &&
                                           line.text == "Killed an enemy that went out of bounds";
                                }))
            << name << " did not die of the kill zone";
    }
    EXPECT_TRUE(spawner->enemyList.empty()) << "their wave would never end";
}

TEST_P(WaveMapTest, EveryPathOfTheMapRunsInsideItsWalls) {
    ASSERT_FALSE(map->MapPaths.empty());
    constexpr float kSampleSpacing = 0.5f;
    for (const engine::Ref<engine::BezierPath>& path : map->MapPaths) {
        ASSERT_TRUE(path);
        for (float distance = 0.0f; distance < path->Length(); distance += kSampleSpacing) {
            const Vec3 point = path->PointAtDistance(distance, engine::EndOfPathInstruction::Loop);
            ASSERT_TRUE(Walled(point))
                << path->Owner().Name() << " leaves the walls at " << point.x << ", " << point.z;
        }
    }
}

// A starter car has to follow the train round its bends and aim while it closes on it, so the train
// may go at half the car's top speed at most.
constexpr float kTrainShareOfCarSpeed = 0.5f;

TEST_P(WaveMapTest, TheTrainLapsItsPathSlowerThanAStarterCarCanCatch) {
    const bool trainRunsHere = std::any_of(map->MapPaths.begin(), map->MapPaths.end(),
                                           [](const engine::Ref<engine::BezierPath>& path) {
                                               return path && path->Owner().Name() == "TrainPath";
                                           });
    if (!trainRunsHere) {
        GTEST_SKIP() << "no train runs on " << GetParam().name;
    }
    const float bound = kTrainShareOfCarSpeed * StarterCarTopSpeed();
    ASSERT_GT(bound, 0.0f);

    // The head alone: its trailers keep to its rate.
    const NormalEnemyScriptable& kind = Enemy("Enemies/TrainHead", {"TrainSpawnList"});
    const engine::BezierPath& track = *map->MapPaths.front();
    BaseEnemyClass& head = Spawn(kind, track.PointAtDistance(0.0f, engine::EndOfPathInstruction::Loop), 0.0f);
    ASSERT_TRUE(RunUntil([&head] { return head.ready; }, Frames(10.0)));

    // One lap, by the way its body goes.
    const SceneObject& body = head.Owner();
    Vec3 last = body.Position();
    float travelled = 0.0f;
    float fastest = 0.0f;
    const bool lapped = RunUntil(
        [&] {
            const float step = engine::Distance(body.Position(), last);
            last = body.Position();
            travelled += step;
            fastest = std::max(fastest, step / static_cast<float>(kPhysicsStep));
            return travelled >= track.Length();
        },
        Frames(5 * 60.0));
    EXPECT_TRUE(lapped) << "the train went " << travelled << " of " << track.Length();
    EXPECT_LE(fastest, bound) << "m/s, where a starter car goes " << bound / kTrainShareOfCarSpeed;
}

INSTANTIATE_TEST_SUITE_P(ShippedStages, WaveMapTest, ::testing::ValuesIn(StageMaps()),
                         engine::testing::CaseName());

}  // namespace
