/*
 * Cross-checks the shipped content pack, so that stages, enemies, effects and maps refer to each
 * other without gaps. The first tests work on raw JSON: StageList finds the stages through the
 * splash scene, and the tests follow ids from there to waves, enemies and effects. The
 * ShippedMapsTest fixture instead instantiates the map templates and inspects their components. It
 * still takes its list of maps and rounds from the JSON side, so a stage edit can fail a map test
 * too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ai/BezierPath.h"
#include "engine/content/Prefab.h"
#include "interfaces/modes/IMapScript.h"
#include "modes/MapScript.h"
#include "modes/ModesContent.h"
#include "modes/pickups/PickupSpawner.h"
#include "testkit/GameScene.h"
#include "testkit/PackLoading.h"

namespace {

// The path is relative to the content folder. A file that is absent or malformed makes parse
// throw, which fails the calling test.
nlohmann::json ReadPackFile(const std::string& path) {
    std::ifstream file(testkit::SourcePath("content") / path);
    return nlohmann::json::parse(file);
}

// The fields of a shipped asset, by its id.
nlohmann::json FieldsOf(const std::string& asset) {
    return ReadPackFile("assets/" + asset + ".json")["fields"];
}

// Whether the shipped asset of that id is an enemy formation.
bool IsFormation(const std::string& id) {
    // Callers pass in whatever string a field holds, so existence is tested first; parsing a file
    // that isn't there would throw instead of answering false.
    const std::filesystem::path file = testkit::SourcePath("content") / ("assets/" + id + ".json");
    return std::filesystem::exists(file) &&
           ReadPackFile("assets/" + id + ".json")["type"] == "EnemyFormations";
}

// The shipped stages as their files have them, in the order of the game statics' list. Read as text,
// since their enemies' templates carry interface types that stand above the game modes.
struct ShippedStage {
    std::string id;
    std::string unlocks;
    std::vector<std::string> maps;
    // Only the count is kept. The map at index rounds - 1 is the one the last round, the boss
    // round, is played on.
    std::size_t rounds = 0;
};

// Searches each object of the splash scene for its GameStatics component and follows the asset ids
// listed there, keeping their order.
std::vector<ShippedStage> StageList() {
    std::vector<ShippedStage> stages;
    const nlohmann::json splash = ReadPackFile("scenes/SplashScreen.json");
    for (const nlohmann::json& object : splash["objects"]) {
        // An object without components yields an empty array here and is simply passed over.
        const nlohmann::json components = object.value("components", nlohmann::json::array());
        for (const nlohmann::json& component : components) {
            if (component["type"] != "GameStatics") {
                continue;
            }
            for (const std::string id : component["fields"]["StageScriptables"]) {
                const nlohmann::json fields = FieldsOf(id);
                // A stage that leaves out StageIDToUnlock gets an empty string, which the unlock
                // test reads as the end of the chain.
                stages.push_back({fields["ID"], fields.value("StageIDToUnlock", ""),
                                  fields["mapPrefabs"].get<std::vector<std::string>>(),
                                  fields["StageRounds"].size()});
            }
        }
    }
    return stages;
}

TEST(ShippedStagesTest, EveryStageOfTheListIsReachedFromTheFirstAndTheLastUnlocksNone) {
    const std::vector<ShippedStage> stages = StageList();
    ASSERT_EQ(stages.size(), 4u);
    std::map<std::string, std::string> unlocks;
    for (const ShippedStage& stage : stages) {
        // emplace keeps the first of two stages with the same ID. The map is then smaller than the
        // list, so the size comparison below fails.
        unlocks.emplace(stage.id, stage.unlocks);
    }
    std::set<std::string> reached;
    // Follows the unlocks from Stage1 until an empty id. The insert also stops the walk when an id
    // comes round again, so a cycle ends the loop instead of running forever.
    for (std::string id = "Stage1"; !id.empty() && reached.insert(id).second; id = unlocks.at(id)) {
        // Must come before the loop's step, where at() would throw for an unknown id.
        ASSERT_TRUE(unlocks.contains(id)) << id << " is not in the list";
    }
    EXPECT_EQ(reached.size(), stages.size());
    EXPECT_EQ(unlocks.at("Stage4"), "");
}

TEST(ShippedStagesTest, EveryEnemyOfTheCatalogueFightsInSomeWaveAndEveryEffectIsPooledOnce) {
    std::set<std::string> fighting;
    std::vector<std::string> formations;
    for (const ShippedStage& stage : StageList()) {
        // Builds the asset path from the stage's ID, so a stage's file has to be named after its
        // ID.
        const nlohmann::json rounds = FieldsOf("Stages/" + stage.id)["StageRounds"];
        for (const nlohmann::json& round : rounds) {
            for (const std::string wave : round["waves"]) {
                formations.push_back(wave);
            }
        }
    }
    // An enemy also fights when one that fights brings it in through a formation of its own (a
    // train its trailers, a rocket trailer its rockets).
    while (!formations.empty()) {
        // The formation is read before pop_back, which destroys the string that back() refers to.
        const nlohmann::json enemies = FieldsOf(formations.back())["enemyScriptables"];
        formations.pop_back();
        for (const std::string enemy : enemies) {
            // An enemy seen before has already had its formations queued. Skipping it keeps two
            // enemies that bring each other in from looping forever.
            if (!fighting.insert(enemy).second) {
                continue;
            }
            const nlohmann::json fields = FieldsOf(enemy);
            for (const nlohmann::json& value : fields) {
                // Follows a formation whatever its field is called, but only from a top-level
                // string field; an id inside an array or nested object is not looked at.
                if (value.is_string() && IsFormation(value.get<std::string>())) {
                    formations.push_back(value);
                }
            }
        }
    }
    const nlohmann::json catalogue = FieldsOf("Enemies/EnemyData")["normalEnemyList"];
    // The check runs one way: an enemy that fights without being in the catalogue does not fail
    // it.
    for (const std::string enemy : catalogue) {
        EXPECT_TRUE(fighting.contains(enemy)) << enemy;
    }

    const nlohmann::json effects = FieldsOf("Effects/VFXData")["VFXPrefabs"];
    // Multisets keep duplicates, so an effect pooled twice but shipped as one file makes the two
    // sides differ.
    const std::multiset<std::string> pooled(effects.begin(), effects.end());
    std::multiset<std::string> shipped;
    for (const auto& file :
         std::filesystem::directory_iterator(testkit::SourcePath("content/templates/Effects"))) {
        shipped.insert("Effects/" + file.path().stem().string());
    }
    EXPECT_EQ(pooled, shipped);
}

class ShippedMapsTest : public testkit::GameSceneTest {
protected:
    ShippedMapsTest()
        : GameSceneTest(RegisterModesContent,
                        {"templates/Maps", "templates/Effects", "assets/Navigation", "assets/Maps"},
                        1.0 / 30.0) {}

    // Each call instantiates the map anew. The map's object must carry an IMapScript, since the
    // result is dereferenced at once.
    const IMapScript& Map(const std::string& id) { return *Instantiate(id).GetComponent<IMapScript>(); }
};

TEST_F(ShippedMapsTest, EveryMapHasItsAnchorsAndEveryBossMapATrainPath) {
    std::set<std::string> bossMaps;
    std::set<std::string> maps;
    for (const ShippedStage& stage : StageList()) {
        // Keeps the boss map's index in range: with three rounds it is maps[2], and further maps
        // count as ordinary ones.
        ASSERT_GE(stage.maps.size(), stage.rounds) << stage.id;
        bossMaps.insert(stage.maps[stage.rounds - 1]);
        maps.insert(stage.maps.begin(), stage.maps.end());
    }
    EXPECT_GE(maps.size(), 3u);
    for (const std::string& id : maps) {
        const IMapScript& map = Map(id);
        EXPECT_GE(map.spawnPoints.size(), 8u) << id;
        EXPECT_TRUE(map.playerSpawnPoint) << id;
        EXPECT_TRUE(map.NavMesh) << id;
        EXPECT_FALSE(map.MapPaths.empty()) << id;
        bool trainPath = false;
        for (const engine::Ref<engine::BezierPath>& path : map.MapPaths) {
            trainPath = trainPath || (path && path->Owner().Name() == "TrainPath");
        }
        // Holds in both directions: a boss map needs a TrainPath, and a map that no stage uses for
        // its last round must not have one.
        EXPECT_EQ(trainPath, bossMaps.contains(id)) << id;
        if (trainPath) {
            // The train's path follower takes the map's first path.
            EXPECT_EQ(map.MapPaths.front()->Owner().Name(), "TrainPath") << id;
        }
    }
}

TEST_F(ShippedMapsTest, TheVersusStagesMapHasItsStartSpawnPointsAndSpawnersOfEveryKind) {
    const std::vector<std::string> maps = FieldsOf("Versus/PVPMap")["mapPrefabs"];
    ASSERT_EQ(maps, std::vector<std::string>{"Maps/PVPMap"});
    // The pickup spawner lists are read through the concrete class. The reference cast throws if
    // the map's script is of another type.
    const auto& map = dynamic_cast<const MapScript&>(Map(maps.front()));
    EXPECT_GE(map.spawnPoints.size(), 8u);
    EXPECT_TRUE(map.playerSpawnPoint);
    EXPECT_TRUE(map.NavMesh);
    std::multiset<Pickups> normal;
    for (const engine::Ref<PickupSpawner>& spawner : map.NormalPickupSpawns) {
        ASSERT_TRUE(spawner);
        EXPECT_EQ(spawner->SpawnerType, PickupSpawnerType::Normal) << spawner->Owner().Name();
        normal.insert(spawner->PickupType);
    }
    EXPECT_GT(normal.count(Pickups::Health), 0u);
    EXPECT_GT(normal.count(Pickups::Powerup), 0u);
    EXPECT_EQ(normal.count(Pickups::Special), 0u);
    // Without this an empty list would pass, as the loop below would check nothing.
    ASSERT_FALSE(map.SpecialPickupsSpawns.empty());
    for (const engine::Ref<PickupSpawner>& spawner : map.SpecialPickupsSpawns) {
        ASSERT_TRUE(spawner);
        EXPECT_EQ(spawner->PickupType, Pickups::Special) << spawner->Owner().Name();
        EXPECT_EQ(spawner->SpawnerType, PickupSpawnerType::Special) << spawner->Owner().Name();
    }
}

}  // namespace
