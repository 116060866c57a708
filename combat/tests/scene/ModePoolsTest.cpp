#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/scene/PoolingManager.h"
#include "combat/tests/CombatScene.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/StageScriptable.h"

namespace combat::testing {
namespace {

// Stand-ins for the pooled objects and the enemy pools of the subsystems above combat.
class TestGoldStack : public IGoldStack {};
class TestHealthDrop : public IHealthDrop {};
class TestItem : public IInGameItem {};
class TestPickup : public IPVPPickup {};
class TestRoulette : public IPVPPowerupRoullette {};
class TestIcon : public ISmallPowerupIconScript {
public:
    void InitializeIcon(const std::string& /*powerupIcon*/) override {}
    void Increment() override {}
};

// The manager makes these objects itself from a template, so a test cannot reach one before its
// Initialize runs. The settings and the counter are therefore static, and a test that uses them
// has to set them and clear them again.
class TestEnemyPooler : public IEnemyPooler {
public:
    // When set, every pool's enemies bring this formation into play through these pools as they are
    // made, as summoning enemies do.
    static inline PVEPoolingManager* summoningPools = nullptr;
    static inline const EnemyFormations* summoned = nullptr;
    static inline int initializations = 0;

    void Initialize() override {
        // Keeps the ID as it is at this moment, which shows that the manager assigns it before it
        // initialises the pool.
        initializedAs = EnemyID;
        // The count goes up before the test, so the first 49 pools may summon and the 50th does
        // not. Endless summoning then ends in a wrong count and not in an overflowing stack.
        if (++initializations < kRunaway && summoningPools != nullptr && summoned != nullptr) {
            summoningPools->AddToEnemyPool(*summoned);
        }
    }
    static constexpr int kRunaway = 50;  // more pools than this would never have ended
    BaseEnemyClass* RequestEnemy(const Vec3& /*position*/, const engine::Quat& /*rotation*/) override {
        return nullptr;
    }
    std::string initializedAs;
};

using TestInterface = testkit::StandInInterface;

class ModePoolsTest : public CombatSceneTest {
protected:
    ModePoolsTest() {
        registry_.Add<TestGoldStack>();
        registry_.Add<TestHealthDrop>();
        registry_.Add<TestItem>();
        registry_.Add<TestPickup>();
        registry_.Add<TestRoulette>();
        registry_.Add<TestIcon>();
        registry_.Add<TestEnemyPooler>();
    }

    // A template made in the scene: an inactive object carrying one pooled component.
    template <class T>
    engine::Prefab Pooled(const char* name) {
        // The object is switched off before it gets its component, so T is not added to an active
        // object. The template itself stays in the scene.
        SceneObject& object = SceneObject::Create(name);
        object.SetActive(false);
        object.AddComponent<T>();
        return object;
    }

    // Gives the names in child order, which the tests compare as the order in which the pools were
    // made.
    static std::vector<std::string> ChildNames(const SceneObject& parent) {
        std::vector<std::string> names;
        for (const SceneObject* child : parent.Children()) {
            names.push_back(child->Name());
        }
        return names;
    }

    // Each test gives these the IDs it needs. The formations hold plain pointers to them, so they
    // live in the fixture and outlast a test's local formations.
    NormalEnemyScriptable tank;
    NormalEnemyScriptable bike;
    NormalEnemyScriptable boss;
};

TEST_F(ModePoolsTest, TheWaveModeMakesOnePoolPerEnemyKindOfTheStageThenItsDropPools) {
    tank.ID = "Tank";
    bike.ID = "Bike";
    boss.ID = "Boss";
    EnemyFormations first;
    first.enemyScriptables = {&tank, &bike};
    EnemyFormations second;
    second.enemyScriptables = {&bike, &tank, &bike};
    EnemyFormations finale;
    finale.enemyScriptables = {&boss};
    StageScriptable stage;
    // Walked round by round, the stage names Tank, Bike, Bike, Tank, Bike, Boss. Repeats are
    // skipped, which leaves three pools in the order of first appearance.
    stage.StageRounds = {RoundFormations{{&first, &second}}, RoundFormations{{&finale}}};
    SceneObject::Create("GameManager").AddComponent<testkit::StandInMatch>().stage = &stage;

    SceneObject& root = SceneObject::Create("PoolingManager");
    SceneObject& enemies = SceneObject::Create("Enemies", &root);
    PVEPoolingManager& pools = root.AddComponent<PVEPoolingManager>();
    pools.EnemyPoolerParent = enemies;
    pools.goldDropPrefab = Pooled<TestGoldStack>("Gold");
    pools.healthDropPrefab = Pooled<TestHealthDrop>("Heart");
    pools.itemDropPrefab = Pooled<TestItem>("Item");
    pools.EnemyPoolerPrefab = Pooled<TestEnemyPooler>("EnemyPool");
    pools.AudioObjectPrefab = Template("Audio/AudioObject");
    pools.Initialize();

    EXPECT_EQ(ChildNames(enemies), (std::vector<std::string>{"TankPooler", "BikePooler", "BossPooler"}));
    ASSERT_EQ(pools.EnemyPoolers.size(), 3u);
    for (const char* id : {"Tank", "Bike", "Boss"}) {
        const auto* pooler = dynamic_cast<const TestEnemyPooler*>(pools.EnemyPoolers.at(id).Get());
        ASSERT_NE(pooler, nullptr) << id;
        EXPECT_EQ(pooler->initializedAs, id);
    }
    // Enemies was created before Initialize, so it comes first, and the manager's own pools follow
    // in the order they were made.
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Enemies", "GoldDropPooler", "HealthDropPooler",
                                                          "ItemDropPooler", "AudioObjectPooler"}));
    EXPECT_EQ(pools.GoldDropPooler->PooledObjectsCount(), 5);
    EXPECT_EQ(pools.HealthDropPooler->PooledObjectsCount(), 5);
    EXPECT_EQ(pools.ItemDropPooler->PooledObjectsCount(), 5);
    EXPECT_EQ(pools.AudioObjectsPooler->PooledObjectsCount(), 5);

    // An enemy that spawns others brings its formation; kinds already pooled stay as they are.
    NormalEnemyScriptable rocket;
    rocket.ID = "Rocket";
    EnemyFormations rockets;
    rockets.enemyScriptables = {&rocket, &tank};
    // Tank already has a pool and Rocket does not, so the count goes from 3 to 4 and the new pool
    // is the last child.
    pools.AddToEnemyPool(rockets);
    EXPECT_EQ(ChildNames(enemies).back(), "RocketPooler");
    EXPECT_EQ(pools.EnemyPoolers.size(), 4u);
}

TEST_F(ModePoolsTest, WithoutAnEnemyPoolTemplateThatCarriesAPoolNoEnemyPoolIsMade) {
    tank.ID = "Tank";
    EnemyFormations wave;
    wave.enemyScriptables = {&tank};
    // Two ways to have no usable template: none at all, or one whose root carries another
    // component. Each has its own error text, and the check looks for a part of it.
    const struct {
        const char* name;
        engine::Prefab poolTemplate;
        const char* error;
    } cases[] = {
        {"no template", engine::Prefab(), "No enemy pool can be made"},
        {"a template without a pool", Pooled<TestItem>("NotAPool"), "has no IEnemyPooler on its root"},
    };
    for (const auto& c : cases) {
        // A fresh manager for each case keeps the pools and errors of one from counting for the
        // other.
        PVEPoolingManager& pools = SceneObject::Create("PoolingManager").AddComponent<PVEPoolingManager>();
        pools.EnemyPoolerPrefab = c.poolTemplate;
        engine::LogCapture log;
        pools.AddToEnemyPool(wave);
        // A failed attempt must leave no entry behind, not even an empty one under the enemy's ID.
        EXPECT_TRUE(pools.EnemyPoolers.empty()) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << c.name;
    }
}

// The wave makes the Tank pool, whose Initialize asks for Bike and Tank; Bike's asks for both
// again. This stops at two pools only if a pool is entered in EnemyPoolers before its Initialize
// runs, since the nested calls must already find it there.
TEST_F(ModePoolsTest, AFormationThatLeadsBackToItsOwnKindMakesEachPoolOnce) {
    tank.ID = "Tank";
    bike.ID = "Bike";
    EnemyFormations summons;  // what a tank brings along: bikes and another tank
    summons.enemyScriptables = {&bike, &tank};
    EnemyFormations wave;
    wave.enemyScriptables = {&tank};
    PVEPoolingManager& pools = SceneObject::Create("PoolingManager").AddComponent<PVEPoolingManager>();
    pools.EnemyPoolerParent = SceneObject::Create("Enemies", &pools.Owner());
    pools.EnemyPoolerPrefab = Pooled<TestEnemyPooler>("EnemyPool");
    TestEnemyPooler::summoningPools = &pools;
    TestEnemyPooler::summoned = &summons;
    // The counter is static and keeps what earlier tests in the same process added, so it has to
    // start from 0 here.
    TestEnemyPooler::initializations = 0;
    pools.AddToEnemyPool(wave);
    // Both pointers lead to things that end with this test, so they are cleared before another
    // test makes an enemy pool.
    TestEnemyPooler::summoningPools = nullptr;
    TestEnemyPooler::summoned = nullptr;

    EXPECT_EQ(TestEnemyPooler::initializations, 2);
    EXPECT_EQ(ChildNames(*pools.EnemyPoolerParent), (std::vector<std::string>{"TankPooler", "BikePooler"}));
    EXPECT_EQ(pools.EnemyPoolers.size(), 2u);
}

class VersusPoolsTest : public ModePoolsTest {
protected:
    // The member pools is already made when this body runs, as its initialiser comes first.
    // Initialize comes last, because the icon pool needs the marker area, which is reached through
    // the match's interface, and the other pools need their templates.
    VersusPoolsTest() {
        SceneObject& hud = SceneObject::Create("Interface");
        markerArea = &SceneObject::Create("EnemyMarkers", &hud);
        TestInterface& root = hud.AddComponent<TestInterface>();
        root.EnemyMarkerTransform = markerArea->AddComponent<engine::RectTransform>();
        auto& match = SceneObject::Create("GameManager").AddComponent<testkit::StandInMatch>();
        match.UserInterfaceManager = root;

        pools.HealthPickupPrefab = Pooled<TestPickup>("Health");
        pools.PowerUpPickupPrefab = Pooled<TestPickup>("Powerup");
        pools.SpecialPickupPrefab = Pooled<TestPickup>("Special");
        pools.PVPPowerupRoullettePrefab = Pooled<TestRoulette>("Roulette");
        pools.SmallPowerupIconsPrefab = Pooled<TestIcon>("Icon");
        pools.AudioObjectPrefab = Template("Audio/AudioObject");
        pools.Initialize();
    }

    // Sets a health pickup out at `position`.
    IPVPPickup& HealthPickupAt(std::size_t index, const Vec3& position) {
        // Uses a pickup the pool has already made, so index must be below 7, the size of the
        // health pool. Being active and uncollected is what makes it count in the search.
        IPVPPickup& pickup = *pools.HealthPickupPooler->PooledObjects[index];
        pickup.Owner().SetActive(true);
        pickup.Owner().SetPosition(position);
        pickup.Collected = false;
        return pickup;
    }

    SceneObject* markerArea = nullptr;
    PVPPoolingManager& pools = SceneObject::Create("PoolingManager").AddComponent<PVPPoolingManager>();
};

TEST_F(VersusPoolsTest, TheVersusModeMakesItsPickupRouletteAndIconPools) {
    EXPECT_EQ(ChildNames(pools.Owner()),
              (std::vector<std::string>{"HealthPickups", "PowerupPickups", "SpecialPickups",
                                        "PowerupRoullette", "AudioObjectPooler"}));
    EXPECT_EQ(pools.HealthPickupPooler->PooledObjectsCount(), 7);
    EXPECT_EQ(pools.PowerupPickupPooler->PooledObjectsCount(), 7);
    EXPECT_EQ(pools.SpecialPickupPooler->PooledObjectsCount(), 8);
    EXPECT_EQ(pools.PVPPowerupRoullettePooler->PooledObjectsCount(), 8);
    EXPECT_EQ(pools.SmallPowerupIconPooler->PooledObjectsCount(), 10);
    // This is why the icon pool is missing from the manager's children above: its ten icons have
    // the marker area as their parent.
    EXPECT_EQ(markerArea->ChildCount(), 10u) << "the icons go straight into the marker area";
    EXPECT_EQ(pools.SpawnTime, 20.0f);
}

TEST_F(VersusPoolsTest, TheClosestPickupIsTheNearestThatIsOutAndUncollected) {
    EXPECT_EQ(pools.GetClosestPickup(Pickups::Health, {0, 0, 0}), nullptr) << "none is out yet";

    // Pickups 1 and 2 are both 3 away, and the lower index wins the tie. Pickups 3 and 4 are just
    // 1 away but do not count, one being collected and the other inactive.
    IPVPPickup& first = HealthPickupAt(1, {3, 0, 0});
    HealthPickupAt(2, {0, 0, -3});  // as near: the earlier one is kept
    IPVPPickup& collected = HealthPickupAt(3, {1, 0, 0});
    collected.Collected = true;
    IPVPPickup& hidden = HealthPickupAt(4, {0, 1, 0});
    hidden.Owner().SetActive(false);
    EXPECT_EQ(pools.GetClosestPickup(Pickups::Health, {0, 0, 0}), &first);

    // At a distance of 2 this one beats the tie at 3, although it comes later in the pool.
    IPVPPickup& nearest = HealthPickupAt(5, {0, 0, 2});
    EXPECT_EQ(pools.GetClosestPickup(Pickups::Health, {0, 0, 0}), &nearest);
    // Health pickups are out at this point, so a null result shows that the kinds are searched
    // apart. A value outside the enumeration gives null as well.
    EXPECT_EQ(pools.GetClosestPickup(Pickups::Special, {0, 0, 0}), nullptr);
    EXPECT_EQ(pools.GetClosestPickup(static_cast<Pickups>(7), {0, 0, 0}), nullptr);
}

}  // namespace
}  // namespace combat::testing
