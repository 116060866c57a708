/*
 * Checks what happens to enemy assets at load time and when a pool is made from them. Tests load
 * chosen folders of a small pack through the fixture's registry, then look either at the loaded
 * assets or at the errors, which must name the right file and problem. A load with errors leaves
 * no content at all. Two tests go further and start an engine with a pool whose kind cannot be
 * made, to see that it logs the reason and hands out nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "enemies/EnemiesContent.h"
#include "enemies/pools/EnemyPooler.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tests/core/CaseName.h"
#include "interfaces/modes/EnemyDataScriptable.h"
#include "interfaces/modes/StageScriptable.h"
#include "testkit/PackLoading.h"
#include "testkit/StandInMatch.h"

namespace enemies::testing {
namespace {

// An enemy kind that brings a formation into play as it is set up, as summoning enemies and
// splitting bosses do.
class SummoningEnemyScriptable : public NormalEnemyScriptable {
public:
    // Makes the field known to the loader, so that the pack's files can set the formation by name.
    static void Describe(engine::TypeBuilder<SummoningEnemyScriptable>& type) {
        type.Base<NormalEnemyScriptable>().Field("spawnFormation", &SummoningEnemyScriptable::spawnFormation);
    }

    engine::AssetRef<EnemyFormations> spawnFormation;

    // Loading follows the formations returned here from kind to kind; without this override a loop
    // through this class would go unseen.
    std::vector<const EnemyFormations*> SpawnFormations() const override { return {spawnFormation.Get()}; }
};

class EnemyContentTest : public ::testing::Test {
protected:
    EnemyContentTest() {
        RegisterEnemiesContent(registry);
        registry.Add<SummoningEnemyScriptable>();
    }

    // Replaces the fixture's content, which becomes null if the load fails, and hands the errors
    // to the test. Only the given folders take part, so broken assets elsewhere in the pack do not
    // disturb a test.
    std::vector<engine::ContentError> Load(std::vector<std::string> folders) {
        std::vector<engine::ContentError> errors;
        content = engine::Content::Load(testkit::SourcePath("enemies/tests/pack"), registry, errors,
                                        engine::LoadOptions{std::move(folders)});
        return errors;
    }

    // A pool of the kind in a match whose catalogue is the pack's.
    EnemyPooler& Pool(const std::string& id) {
        auto& match = engine::SceneObject::Create("GameManager").AddComponent<testkit::StandInMatch>();
        match.enemies = content->FindAsset<EnemyDataScriptable>("Enemies/Catalogue");
        match.enemies->InitializeEnemyData();
        EnemyPooler& pool = engine::SceneObject::Create(id + "Pooler").AddComponent<EnemyPooler>();
        pool.EnemyID = id;
        return pool;
    }

    // Declared before the content and therefore destroyed after it.
    engine::TypeRegistry registry;
    std::unique_ptr<engine::Content> content;
};

TEST_F(EnemyContentTest, AnAssetIsKnownByItsNameAndKindWhateverItSaid) {
    ASSERT_TRUE(Load({"assets/Enemies", "assets/Vehicles", "templates/Wreck.json"}).empty());
    const NormalEnemyScriptable* wreck = content->FindAsset<NormalEnemyScriptable>("Enemies/Wreck");
    // The ID is put together from the asset's name and its kind: Wreck and NormalEnemy give
    // WreckNormalEnemy. The pools look enemies up by this ID.
    EXPECT_EQ(wreck->ID, "WreckNormalEnemy");
    EXPECT_EQ(wreck->amountToGenerate, 5);
    EXPECT_EQ(wreck->GoldStackNum, 1);
    EXPECT_EQ(wreck->TargetDistanceRange, 13.0f);
}

TEST_F(EnemyContentTest, FormationsThatLeadBackToTheirOwnKindFailTheLoad) {
    const std::vector<engine::ContentError> errors =
        Load({"assets/Cycle", "assets/Vehicles", "templates/Wreck.json"});
    EXPECT_EQ(content, nullptr);
    std::vector<std::string> files;
    for (const engine::ContentError& error : errors) {
        files.push_back(error.file);
        EXPECT_NE(error.ToString().find("lead back to this enemy kind"), std::string::npos)
            << error.ToString();
    }
    // Each kind on the loop gets its own error, so a loop of two names both files.
    EXPECT_EQ(files, (std::vector<std::string>{"assets/Cycle/Helper.json", "assets/Cycle/Summoner.json"}));
}

TEST_F(EnemyContentTest, ACatalogueWithTwoEnemiesOfOneIDFailsTheLoad) {
    const std::vector<engine::ContentError> errors =
        Load({"assets/Repeated", "assets/Vehicles", "templates/Wreck.json"});
    EXPECT_EQ(content, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // The error belongs to the catalogue, since each of the two enemies is valid alone; the clash
    // arises only where both are listed.
    EXPECT_EQ(errors[0].file, "assets/Repeated/Catalogue.json");
    EXPECT_NE(errors[0].ToString().find("TwinChargingEnemy"), std::string::npos) << errors[0].ToString();
}

TEST_F(EnemyContentTest, APoolOfAKindMissingFromTheCatalogueMakesNothingAndSaysWhichCatalogue) {
    ASSERT_TRUE(Load({"assets/Enemies", "assets/Vehicles", "templates/Wreck.json"}).empty());
    // The engine is a local made after the load, so it goes away before the fixture's content that
    // its scene uses.
    engine::Engine engine;
    EnemyPooler& pool = Pool("GhostNormalEnemy");
    const engine::LogCapture log;
    pool.Initialize();
    EXPECT_TRUE(pool.EnemyPool.empty());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "The enemy catalogue Enemies/Catalogue has no enemy of the ID GhostNormalEnemy"));
    // With an empty pool a request gives null, so callers have to be ready for that.
    EXPECT_EQ(pool.RequestEnemy(engine::Vec3{0.0f}, engine::IdentityRotation()), nullptr);
}

TEST_F(EnemyContentTest, APoolOfAKindWhoseTemplateHasNoEnemyMakesNothingAndNamesTheAsset) {
    ASSERT_TRUE(Load({"assets/Enemies", "assets/Vehicles", "templates/Wreck.json"}).empty());
    engine::Engine engine;
    EnemyPooler& pool = Pool("WreckNormalEnemy");
    const engine::LogCapture log;
    pool.Initialize();
    EXPECT_TRUE(pool.EnemyPool.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "The template Wreck of the enemy asset Enemies/Wreck has no "
                             "enemy component on a direct child of its root"));
    // The pool is empty, so the request cannot be met. It has to give up with null and not keep
    // trying to fill the pool from a template that can never yield an enemy.
    EXPECT_EQ(pool.RequestEnemy(engine::Vec3{0.0f}, engine::IdentityRotation()), nullptr)
        << "and does not try for ever";
    // The children are counted after a frame has run, so copies whose removal waits for the end of
    // the frame are gone as well.
    engine.RunFrames(1);
    EXPECT_EQ(pool.Owner().ChildCount(), 0u) << "the broken copies are gone";
}

struct BadFormationCase {
    std::string name;
    std::string folder;
    std::string file;     // the file the error names
    // Only this part has to occur in the error, so the rest of its wording may change.
    std::string problem;  // part of its text
};

class BadFormations : public EnemyContentTest, public ::testing::WithParamInterface<BadFormationCase> {};

TEST_P(BadFormations, FailTheLoadNamingTheFile) {
    const BadFormationCase& c = GetParam();
    // The bad folder is loaded together with valid assets and templates it may refer to. Exactly
    // one error is allowed, so the fault under test must not bring others with it.
    const std::vector<engine::ContentError> errors =
        Load({"assets/BadFormations/" + c.folder, "assets/Enemies", "assets/Vehicles", "templates/Wreck.json",
              "templates/Launcher.json", "templates/Patterns"});
    EXPECT_EQ(content, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "assets/BadFormations/" + c.folder + "/" + c.file);
    EXPECT_NE(errors[0].ToString().find(c.problem), std::string::npos) << errors[0].ToString();
}

INSTANTIATE_TEST_SUITE_P(
    Spawners, BadFormations,
    ::testing::Values(
        BadFormationCase{"counts that do not match the kinds", "Mismatch", "Brood.json",
                         "2 counts for 1 enemy kinds"},
        BadFormationCase{"a spawner formation without enemies", "Empty", "Carrier.json", "holds no enemies"},
        BadFormationCase{"a spawner whose formation leads back to it", "Cycle", "Carrier.json",
                         "lead back to this enemy kind"},
        BadFormationCase{"a train without trailers", "EmptyTrain", "Train.json", "holds no trailers"},
        BadFormationCase{"a train with a kind that is no trailer", "NotATrailer", "Train.json",
                         "Enemies/Wreck, whose enemy is no TrainTrailerEnemy"},
        BadFormationCase{"a rocket boss without angry patterns", "NoAngryPatterns", "Launcher.json",
                         "explosionPatternsAngry"},
        BadFormationCase{"a salvo entry larger than the rack", "SalvoOverRack", "Launcher.json",
                         "asks for 3 rockets at once, more than its rack of 2 holds"},
        BadFormationCase{"a doll that splits into its own kind", "DollLoop", "Doll.json",
                         "lead back to this enemy kind"}),
    engine::testing::CaseName{});

TEST_F(EnemyContentTest, ARandomMinePoolNeedsOneTemplateForEachMineKind) {
    // The good pools are first loaded alone without errors, so the single error of the second load
    // must come from the added folder.
    EXPECT_TRUE(Load({"templates/MinePools"}).empty());
    content.reset();

    const std::vector<engine::ContentError> errors = Load({"templates/MinePools", "templates/BadMinePools"});
    EXPECT_EQ(content, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    const std::string error = errors[0].ToString();
    // The error has to give the file, the field and both counts: one template for each of the five
    // mine kinds is needed, and this pool has 4.
    for (const char* part : {"templates/BadMinePools/OneKindShort.json", "MinePrefabs", "5 entries, not 4"}) {
        EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace enemies::testing
