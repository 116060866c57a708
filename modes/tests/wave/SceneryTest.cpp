/*
 * Checks how a wave map's breakable props, its bridge and its block generator react. Props and the
 * bridge are driven by calling their contact and trigger steps directly with a car's or bullet's
 * collider, so the outcome depends on the layer and the match's state and not on steering objects
 * into each other. Most of these tests first run StartMatch, which provides the user's car and the
 * wave rules; the bridge without rules and the generator are built in a scene with no match. The
 * generator is configured while inactive and then switched on, after which its blocks and wall
 * pieces are counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/bullets/BaseBulletScript.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "modes/maps/BridgeOpeningScript.h"
#include "modes/maps/Destructables.h"
#include "modes/maps/MapGenerator.h"
#include "modes/tests/wave/WaveScene.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using modes::testing::WaveSceneTest;

class SceneryTest : public WaveSceneTest {
protected:
    int Layer(const char* name) const { return engine_->Layers().NameToLayer(name); }

    // The user's car of a started match, on `layer`.
    NewPlayerCar& CarOn(const char* layer) {
        // The car is null until the match has spawned it, so StartMatch has to run first. Repeated
        // calls return the same car, which keeps its last layer.
        NewPlayerCar& car = *UserCar();
        car.Owner().SetLayer(Layer(layer));
        return car;
    }
    // A player's bullet flying north on `layer`.
    engine::Collider& BulletOn(const char* layer) {
        SceneObject& bullet = SceneObject::Create("Bullet");
        bullet.SetLayer(Layer(layer));
        bullet.AddComponent<BaseBulletScript>();
        // The collider is returned because that is what the trigger steps take. Each call makes a
        // new bullet, so two hits come from two bullets.
        return bullet.AddComponent<engine::SphereCollider>();
    }
    // Fills in only the collider and leaves the rest of the collision at its defaults. The
    // collider is searched for among the children as well, since it needn't sit on the car's own
    // object.
    static engine::Collision HitBy(NewCarClass& car) {
        engine::Collision hit;
        hit.collider = car.Owner().GetComponentInChildren<engine::Collider>();
        return hit;
    }

    // The waves are empty, so no enemy disturbs the scene, and there are two of them, so the first
    // isn't the final one.
    void StartMatch() {
        Stage({{&Wave(0), &Wave(0)}});
        Start();
        ASSERT_TRUE(RunUntil([this] { return UserCar() != nullptr; }, 60));
    }
};

struct PropCase {
    std::string name;
    bool car;  // else a bullet
    const char* layer;
    bool breaks;
};

class PropTable : public SceneryTest, public ::testing::WithParamInterface<PropCase> {};

TEST_P(PropTable, APropReactsOnceAndOnlyToThePlayersLayer) {
    const PropCase& c = GetParam();
    StartMatch();
    Destructables& prop =
        *Instantiate("Maps/Props/Crate", Vec3{5.0f, 0.75f, 5.0f}, engine::IdentityRotation())
             .GetComponent<Destructables>();
    RunFor(0.1);
    // The second hit must change nothing on a prop that is already dead, and must not wear down
    // one that ignored the first.
    for (int hit = 0; hit < 2; ++hit) {
        if (c.car) {
            NewPlayerCar& car = CarOn(c.layer);
            prop.ContactStep(HitBy(car));
        } else {
            prop.TriggerEnterStep(BulletOn(c.layer));
        }
    }
    EXPECT_EQ(prop.dead, c.breaks);
    if (c.breaks) {
        // No frame runs between the hits and this check, so gravity hasn't changed the speed yet.
        // One knock gives about 3 upwards; a second one adding to it would leave the range.
        EXPECT_GT(prop.rBody->Velocity().y, 2.9f);
        EXPECT_LT(prop.rBody->Velocity().y, 3.1f);  // knocked once
    }
    // A broken prop is switched off only after its own `delay`, so the wait adds a small margin.
    // An unbroken one must still be active after the same time.
    RunFor(prop.delay + 0.1);
    EXPECT_EQ(prop.Owner().ActiveSelf(), !c.breaks);
}

// Cars and bullets each appear once on the player's layer and once off it, so the layer alone
// separates the rows that break from those that don't.
INSTANTIATE_TEST_SUITE_P(Hits, PropTable,
                         ::testing::Values(PropCase{"PlayersCar", true, "Player", true},
                                           PropCase{"EnemysCar", true, "Enemy", false},
                                           PropCase{"PlayersBullet", false, "Player", true},
                                           PropCase{"OtherBullet", false, "Default", false}),
                         [](const ::testing::TestParamInfo<PropCase>& param) { return param.param.name; });

TEST_F(SceneryTest, TheBridgeOpensOnlyOnceTheFinalWaveHasBegun) {
    StartMatch();
    SceneObject& bridgeRoot =
        Instantiate("Maps/Props/Bridge", Vec3{0.0f, 0.5f, 45.0f}, engine::IdentityRotation());
    BridgeOpeningScript& bridge = *bridgeRoot.GetComponent<BridgeOpeningScript>();
    engine::Collider& carCollider = *CarOn("Player").Owner().GetComponentInChildren<engine::Collider>();
    bridge.TriggerStayStep(carCollider);
    EXPECT_FALSE(bridge.Open);
    EXPECT_TRUE(bridge.Collider->Enabled());

    // Set by hand instead of playing through the waves. The car collider refused above is used
    // again below, so this flag is the only thing that changed for it.
    waves->bossActive = true;
    bridge.TriggerStayStep(BulletOn("Player"));  // a bullet is no car
    EXPECT_FALSE(bridge.Open);
    bridge.TriggerStayStep(carCollider);
    EXPECT_TRUE(bridge.Open);
    EXPECT_FALSE(bridge.Collider->Enabled());
    EXPECT_TRUE(bridge.BridgeAnimator->GetBool("Opening"));
}

// On a map of a match without wave rules the bridge never opens.
TEST_F(SceneryTest, ABridgeWithoutWaveRulesStaysShut) {
    SceneObject& bridgeRoot = Instantiate("Maps/Props/Bridge", Vec3{0.0f}, engine::IdentityRotation());
    BridgeOpeningScript& bridge = *bridgeRoot.GetComponent<BridgeOpeningScript>();
    // No match was started, so there is no user's car and one is made from its template. It gets
    // the player's layer, which leaves the missing wave rules as the reason the bridge stays shut.
    SceneObject& car = Instantiate("Cars/TestCar", Vec3{0.0f, 0.5f, 0.0f}, engine::IdentityRotation());
    car.FindChild("Vehicle")->SetLayer(Layer("Player"));
    bridge.TriggerStayStep(*car.FindChild("Vehicle")->GetComponentInChildren<engine::Collider>());
    EXPECT_FALSE(bridge.Open);
}

// The expected counts for one pair of flags. `wallPieces` is the total over the four sides.
struct GeneratorCase {
    std::string name;
    bool build;
    bool buildBounds;
    std::size_t blocks;
    std::size_t wallPieces;
};

class GeneratorTable : public SceneryTest, public ::testing::WithParamInterface<GeneratorCase> {};

TEST_P(GeneratorTable, TheFlagsDecideWhatIsBuilt) {
    const GeneratorCase& c = GetParam();
    SceneObject& root = SceneObject::Create("Generator");
    // Kept inactive while the fields are filled in; otherwise the generator could wake with its
    // defaults and build from those.
    root.SetActive(false);
    MapGenerator& generator = root.AddComponent<MapGenerator>();
    generator.build = c.build;
    generator.buildBounds = c.buildBounds;
    generator.baseSize = 10.0f;
    generator.areaSize = 30.0f;  // three blocks a side
    generator.padding = 5.0f;
    generator.prefabList = {Template("Maps/Props/Crate"), Template("Maps/Props/Barrel")};
    generator.buildingsHolder = SceneObject::Create("Buildings");
    generator.boundsPrefab = Template("Maps/Props/Crate");
    generator.boundsPrefabWidth = 10.0f;
    // Each side gets a holder of its own, so that the pieces can be counted as its children.
    for (auto* helper : {&generator.bottomBoundsHelper, &generator.topBoundsHelper,
                         &generator.leftBoundsHelper, &generator.rightBoundsHelper}) {
        *helper = SceneObject::Create("Wall");
    }
    root.SetActive(true);
    RunFor(0.1);
    EXPECT_EQ(generator.buildingList.size(), c.blocks);
    // Six pieces on each of four sides make 24. Only the sum is compared, not how the pieces are
    // shared out among the sides.
    EXPECT_EQ(generator.bottomBoundsHelper->ChildCount() + generator.topBoundsHelper->ChildCount() +
                  generator.leftBoundsHelper->ChildCount() + generator.rightBoundsHelper->ChildCount(),
              c.wallPieces);
}

// A reach of 30 - 5 + 5 x 3 = 40 in steps of 15: three blocks a row; walls of 30 + 10 + 5 x 2 = 50,
// five pieces and one more on each side.
INSTANTIATE_TEST_SUITE_P(Flags, GeneratorTable,
                         ::testing::Values(GeneratorCase{"Nothing", false, false, 0, 0},
                                           GeneratorCase{"Blocks", true, false, 9, 0},
                                           GeneratorCase{"BlocksAndWalls", true, true, 9, 24}),
                         [](const ::testing::TestParamInfo<GeneratorCase>& param) {
                             return param.param.name;
                         });

}  // namespace
